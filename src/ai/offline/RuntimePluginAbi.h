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
/* Ends the engine's running generation at its next piece, as if the reply had finished there; a
 * streamed reply still gets its final call. Callable from any thread, also from a callback. */
typedef void (*corvane_engine_stop_fn)(corvane_engine* engine);
typedef void (*corvane_engine_destroy_fn)(corvane_engine* engine);
/* `count` numbers on success, else `error`. */
typedef void (*corvane_vector_fn)(void* context, const float* values, size_t count, const char* error);
/* The engine's model as a text-embedding model: one vector for `text`, pooled over its tokens. */
typedef void (*corvane_engine_embed_fn)(
    corvane_engine* engine, const char* text, corvane_vector_fn result, void* context);
typedef void (*corvane_runtime_set_error_sink_fn)(corvane_error_sink_fn sink, void* context);

/* Models in their own package format, run one prediction at a time from named input features to
 * named output features. Unlike the engine functions these are synchronous: each answers through
 * its callback before it returns, and Corvane calls them off its GUI thread, one at a time per model.
 *
 * Descriptions and features cross as UTF-8 JSON:
 *   description  {"inputs": [F...], "outputs": [F...]}, F = {"name", "type", "optional",
 *                and for arrays "shape": [sizes], "dataType": code}
 *   features     [V...], V = {"name", "type", and by type "int64" | "double" | "string" |
 *                "shape" + "dataType" + "values" (row-major) | "dictionary": [[key, number]...]}
 * Feature types: 1 int64, 2 double, 3 string, 4 image, 5 multi-array, 6 dictionary, 7 sequence,
 * 8 state. Array data types: int32 131104, float16 65552, float32 65568, float64 65600. */
typedef struct corvane_model corvane_model;
/* Exactly one of `text` and `error` is set. */
typedef void (*corvane_text_fn)(void* context, const char* text, const char* error);
/* Answers the compiled model's location, inside `output_folder`. */
typedef void (*corvane_model_compile_fn)(
    const char* source_path, const char* output_folder, corvane_text_fn result, void* context);
/* NULL, after a call of `failure`, when the model cannot be opened. */
typedef corvane_model* (*corvane_model_open_fn)(const char* compiled_path, corvane_text_fn failure, void* context);
typedef void (*corvane_model_describe_fn)(corvane_model* model, corvane_text_fn result, void* context);
typedef void (*corvane_model_predict_fn)(
    corvane_model* model, const char* inputs, corvane_text_fn result, void* context);
typedef void (*corvane_model_close_fn)(corvane_model* model);

#ifdef __cplusplus
}
#endif

#endif
