/* The interface between Corvane and an on-device model runtime plug-in: a shared library that
 * exports these C functions. Only `corvane_runtime_abi_version` is required; every other function
 * is optional, and Corvane answers a missing one with an error of its own.
 *
 * Threading: the plug-in may call every callback on any thread, once per request (the chunk
 * callback once per piece, then once with `finished` set or with an error). Strings passed to a
 * callback are valid only during the call. After `corvane_engine_destroy` returns, no callback of
 * that engine may run any more.
 */
#ifndef CORVANE_RUNTIME_PLUGIN_ABI_H
#define CORVANE_RUNTIME_PLUGIN_ABI_H

#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define CORVANE_RUNTIME_ABI_VERSION 1

typedef struct corvane_engine corvane_engine;

typedef struct corvane_message
{
    const char* role;
    const char* content;
} corvane_message;

/* `error` is NULL on success. */
typedef void (*corvane_done_fn)(void* context, const char* error);
/* Exactly one of `reply` and `error` is normally set; both NULL means nothing was generated. */
typedef void (*corvane_reply_fn)(void* context, const char* reply, const char* error);
typedef void (*corvane_chunk_fn)(void* context, const char* chunk, int finished, const char* error);
/* Failures the runtime caught outside any request. */
typedef void (*corvane_error_sink_fn)(void* context, const char* message);

typedef int (*corvane_runtime_abi_version_fn)(void);
typedef corvane_engine* (*corvane_engine_create_fn)(
    const char* model_id, const char* model_path, int64_t context_window, int64_t max_tokens);
typedef void (*corvane_engine_load_fn)(corvane_engine* engine, corvane_done_fn done, void* context);
typedef void (*corvane_engine_unload_fn)(corvane_engine* engine);
typedef void (*corvane_engine_generate_prompt_fn)(corvane_engine* engine, const char* prompt, double temperature,
    int use_history, corvane_reply_fn reply, void* context);
typedef void (*corvane_engine_generate_messages_fn)(corvane_engine* engine, const corvane_message* messages,
    size_t count, double temperature, corvane_reply_fn reply, void* context);
typedef void (*corvane_engine_stream_messages_fn)(corvane_engine* engine, const corvane_message* messages, size_t count,
    double temperature, corvane_chunk_fn chunk, void* context);
typedef void (*corvane_engine_clear_history_fn)(corvane_engine* engine);
typedef void (*corvane_engine_destroy_fn)(corvane_engine* engine);
typedef void (*corvane_runtime_set_error_sink_fn)(corvane_error_sink_fn sink, void* context);

#ifdef __cplusplus
}
#endif

#endif
