// The on-device model runtime of Corvane on Linux: the program's runtime plug-in interface over
// llama.cpp, running GGUF chat models on the processor.
//
// Every engine has one worker thread of its own: requests queue there in order, each callback
// runs on it, and destroying the engine waits for it, so no callback of a destroyed engine runs.
// Errors passed back never carry the model's path or any of the text that was generated from.

#include "ai/offline/RuntimePluginAbi.h"

#include <ggml-backend.h>
#include <llama.h>
#include <nlohmann/json.hpp>

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#define CORVANE_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

struct ErrorSink
{
    std::mutex mutex;
    corvane_error_sink_fn sink = nullptr;
    void* context = nullptr;

    void report(const char* message)
    {
        std::lock_guard lock(mutex);
        if (sink) {
            sink(context, message);
        }
    }
};

ErrorSink& errorSink()
{
    // Never destroyed: worker threads may still report while statics are torn down.
    static auto* sink = new ErrorSink;
    return *sink;
}

// The library's own log names files and prompts; it stays silent, and failures reach the program
// as this runtime's own messages instead.
void quietLog(ggml_log_level, const char*, void*)
{ }

std::string pluginFolder()
{
    Dl_info info {};
    if (dladdr(reinterpret_cast<void*>(&pluginFolder), &info) && info.dli_fname) {
        return std::filesystem::path(info.dli_fname).parent_path().string();
    }
    return {};
}

// One thread per 128 MB of weights, up to half the processors: a small model spends more time
// waiting for its threads to meet than computing (they wait by spinning, which on a busy computer
// takes the processors the work needs), and the other half stays free for the program and the
// desktop.
int threadsFor(const llama_model* model)
{
    const int cores = int(std::max(1U, std::thread::hardware_concurrency() / 2));
    return int(std::clamp<std::uint64_t>(llama_model_size(model) >> 27, 1, std::uint64_t(cores)));
}

void startBackendsOnce()
{
    static std::once_flag once;
    std::call_once(once, [] {
        llama_log_set(&quietLog, nullptr);
        // The processor variants lie beside this library; the best one the processor can run is chosen.
        const std::string folder = pluginFolder();
        if (!folder.empty()) {
            ggml_backend_load_all_from_path(folder.c_str());
        }
        if (ggml_backend_reg_count() == 0) {
            ggml_backend_load_all();
        }
        llama_backend_init();
    });
}

/// The bytes of memory the system can still hand out, from /proc/meminfo; 0 when unknown.
std::uint64_t availableMemoryBytes()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string key;
    std::uint64_t value = 0;
    std::string unit;
    while (meminfo >> key >> value >> unit) {
        if (key == "MemAvailable:") {
            return value * 1024;
        }
    }
    return 0;
}

/// Why the file cannot be a model this runtime reads, or empty when it looks like one. The
/// library itself refuses damaged files too; this catches the common cases with a clear message
/// before any of it runs.
std::string fileProblem(const std::string& path)
{
    std::error_code failure;
    const auto size = std::filesystem::file_size(path, failure);
    if (failure) {
        // The runtime fetches nothing itself: a model is here only when the program downloaded it.
        return "This model is not on this computer, and it has no download for this computer yet.";
    }
    char magic[4] = {};
    std::ifstream file(path, std::ios::binary);
    if (size < 24 || !file.read(magic, 4) || std::memcmp(magic, "GGUF", 4) != 0) {
        return "The model file is damaged or is not a model this runtime can read. Delete it and download it again.";
    }
    const std::uint64_t available = availableMemoryBytes();
    if (available > 0 && size > available) {
        return "This model needs more memory than this computer has free. Close other apps or choose a smaller model.";
    }
    return {};
}

/// The longest start of `bytes` that ends on a whole UTF-8 character; the rest waits for the
/// next piece, so a character split over two tokens is never sent in halves.
std::size_t completeUtf8Length(const std::string& bytes)
{
    std::size_t end = bytes.size();
    std::size_t back = 0;
    while (back < 4 && back < end && (static_cast<unsigned char>(bytes[end - 1 - back]) & 0xC0) == 0x80) {
        ++back;
    }
    if (back == end) {
        return end;
    }
    const auto lead = static_cast<unsigned char>(bytes[end - 1 - back]);
    const std::size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return need > back + 1 ? end - 1 - back : end;
}

/// Reads `tokens` as one sequence in one pass of a pooling context and answers its pooled output
/// (a vector, or a ranking score), or null when the model failed.
const float* pooledOnePass(llama_model* model, llama_context* pooled, const std::vector<llama_token>& tokens)
{
    llama_memory_clear(llama_get_memory(pooled), true);
    llama_batch batch = llama_batch_init(int(tokens.size()), 0, 1);
    for (std::size_t i = 0; i < tokens.size(); ++i) {
        batch.token[i] = tokens[i];
        batch.pos[i] = llama_pos(i);
        batch.n_seq_id[i] = 1;
        batch.seq_id[i][0] = 0;
        batch.logits[i] = 1;
    }
    batch.n_tokens = int(tokens.size());
    // Encoder models (the BERT family most embedding models and rerankers are of) read the text in
    // one pass of their own.
    const bool encoderOnly = llama_model_has_encoder(model) && !llama_model_has_decoder(model);
    const bool read = (encoderOnly ? llama_encode(pooled, batch) : llama_decode(pooled, batch)) == 0;
    llama_batch_free(batch);
    return read ? llama_get_embeddings_seq(pooled, 0) : nullptr;
}

struct Message
{
    std::string role;
    std::string content;
};

} // namespace

struct corvane_engine
{
    std::string modelPath;
    std::int64_t contextWindow = 0;
    std::int64_t maxTokens = 0;

    std::mutex modelMutex;
    llama_model* model = nullptr;
    llama_context* context = nullptr;
    llama_context* embeddingContext = nullptr;
    std::vector<Message> history;

    std::atomic<bool> stopRequested { false };
    std::atomic<bool> shuttingDown { false };

    std::mutex queueMutex;
    std::condition_variable queueChanged;
    std::deque<std::function<void()>> queue;
    bool closing = false;
    std::thread worker;

    corvane_engine()
    {
        worker = std::thread([this] { run(); });
    }

    ~corvane_engine()
    {
        shuttingDown = true;
        {
            std::lock_guard lock(queueMutex);
            closing = true;
        }
        queueChanged.notify_all();
        worker.join();
        release();
    }

    void post(std::function<void()> job)
    {
        {
            std::lock_guard lock(queueMutex);
            queue.push_back(std::move(job));
        }
        queueChanged.notify_one();
    }

    void run()
    {
        while (true) {
            std::function<void()> job;
            {
                std::unique_lock lock(queueMutex);
                queueChanged.wait(lock, [this] { return closing || !queue.empty(); });
                // Requests still queued when the engine goes are answered, so no caller waits forever.
                if (queue.empty()) {
                    return;
                }
                job = std::move(queue.front());
                queue.pop_front();
            }
            try {
                job();
            } catch (...) {
                errorSink().report("The on-device runtime stopped a request after an internal failure.");
            }
        }
    }

    void release()
    {
        std::lock_guard lock(modelMutex);
        if (embeddingContext) {
            llama_free(embeddingContext);
            embeddingContext = nullptr;
        }
        if (context) {
            llama_free(context);
            context = nullptr;
        }
        if (model) {
            llama_model_free(model);
            model = nullptr;
        }
    }

    bool stopped() const { return stopRequested || shuttingDown; }

    /// Empty on success, else why the model did not load.
    std::string load()
    {
        std::lock_guard lock(modelMutex);
        if (model && context) {
            return {};
        }
        if (std::string problem = fileProblem(modelPath); !problem.empty()) {
            return problem;
        }
        startBackendsOnce();
        llama_model_params modelParams = llama_model_default_params();
        modelParams.n_gpu_layers = 0;
        modelParams.check_tensors = true;
        model = llama_model_load_from_file(modelPath.c_str(), modelParams);
        if (!model) {
            return "The model file is damaged or is not a model this runtime can read. Delete it and download it "
                   "again.";
        }
        llama_context_params contextParams = llama_context_default_params();
        const std::int64_t trained = llama_model_n_ctx_train(model);
        std::int64_t window = contextWindow > 0 ? contextWindow : trained;
        if (trained > 0) {
            window = std::min(window, trained);
        }
        contextParams.n_ctx = std::uint32_t(std::max<std::int64_t>(window, 64));
        contextParams.n_batch = std::min<std::uint32_t>(contextParams.n_ctx, 512);
        contextParams.n_threads = threadsFor(model);
        contextParams.n_threads_batch = contextParams.n_threads;
        contextParams.no_perf = true;
        context = llama_init_from_model(model, contextParams);
        if (!context) {
            llama_model_free(model);
            model = nullptr;
            return "This model needs more memory than this computer has free. Close other apps or choose a smaller "
                   "model.";
        }
        return {};
    }

    /// A context that pools the model's output over a text, made on first use: mean pooling
    /// when the model names no pooling of its own.
    llama_context* poolingContext()
    {
        if (embeddingContext) {
            return embeddingContext;
        }
        for (enum llama_pooling_type pooling : { LLAMA_POOLING_TYPE_UNSPECIFIED, LLAMA_POOLING_TYPE_MEAN }) {
            llama_context_params params = llama_context_default_params();
            params.n_ctx = llama_n_ctx(context);
            // A text is read in one pass: the pooled vector needs every token of it at once.
            params.n_batch = params.n_ctx;
            params.n_ubatch = params.n_ctx;
            params.n_threads = int(llama_n_threads(context));
            params.n_threads_batch = params.n_threads;
            params.embeddings = true;
            params.pooling_type = pooling;
            params.no_perf = true;
            embeddingContext = llama_init_from_model(model, params);
            if (!embeddingContext || llama_pooling_type(embeddingContext) != LLAMA_POOLING_TYPE_NONE) {
                break;
            }
            llama_free(embeddingContext);
            embeddingContext = nullptr;
        }
        return embeddingContext;
    }

    /// The pooled vector of `text`; empty on success, else why not.
    std::string embed(const std::string& text, std::vector<float>& vector)
    {
        std::lock_guard lock(modelMutex);
        if (!model || !context) {
            return "The model is not loaded.";
        }
        llama_context* pooled = poolingContext();
        if (!pooled) {
            return "This model needs more memory than this computer has free. Close other apps or choose a smaller "
                   "model.";
        }
        const llama_vocab* vocab = llama_model_get_vocab(model);
        std::vector<llama_token> tokens(text.size() + 16);
        int count
            = llama_tokenize(vocab, text.c_str(), int(text.size()), tokens.data(), int(tokens.size()), true, false);
        if (count <= 0) {
            return "The on-device model could not read the text.";
        }
        // Past the model's window the rest of the text is not read, as the embedding models are trained.
        tokens.resize(std::min<std::size_t>(std::size_t(count), llama_n_ctx(pooled)));
        const float* values = pooledOnePass(model, pooled, tokens);
        if (!values) {
            return "The on-device model failed while reading the text.";
        }
        vector.assign(values, values + llama_model_n_embd_out(model));
        return {};
    }

    std::string templated(const std::vector<Message>& messages) const
    {
        std::vector<llama_chat_message> chat;
        chat.reserve(messages.size());
        for (const Message& message : messages) {
            chat.push_back(llama_chat_message { message.role.c_str(), message.content.c_str() });
        }
        const char* own = llama_model_chat_template(model, nullptr);
        for (const char* name : { own, "chatml" }) {
            if (!name) {
                continue;
            }
            std::size_t total = 0;
            for (const Message& message : messages) {
                total += message.content.size() + message.role.size();
            }
            std::vector<char> buffer(total * 2 + 256);
            int written
                = llama_chat_apply_template(name, chat.data(), chat.size(), true, buffer.data(), int(buffer.size()));
            if (written > int(buffer.size())) {
                buffer.resize(std::size_t(written) + 1);
                written = llama_chat_apply_template(
                    name, chat.data(), chat.size(), true, buffer.data(), int(buffer.size()));
            }
            if (written >= 0) {
                return std::string(buffer.data(), std::size_t(written));
            }
        }
        return {};
    }

    /// Generates a reply to `messages`, handing every whole piece to `piece` as it comes. Empty
    /// on success, else why it failed. A stop request ends it early as a success.
    std::string generate(const std::vector<Message>& messages, double temperature,
        const std::function<void(const std::string&)>& piece, std::string& reply)
    {
        std::lock_guard lock(modelMutex);
        if (!model || !context) {
            return "The model is not loaded.";
        }
        const llama_vocab* vocab = llama_model_get_vocab(model);
        const std::string prompt = templated(messages);
        std::vector<llama_token> tokens(prompt.size() + 16);
        int count
            = llama_tokenize(vocab, prompt.c_str(), int(prompt.size()), tokens.data(), int(tokens.size()), true, true);
        if (count < 0) {
            tokens.resize(std::size_t(-count));
            count = llama_tokenize(
                vocab, prompt.c_str(), int(prompt.size()), tokens.data(), int(tokens.size()), true, true);
        }
        if (count <= 0) {
            return "The on-device model could not read the conversation.";
        }
        tokens.resize(std::size_t(count));
        const int window = int(llama_n_ctx(context));
        if (count >= window) {
            return "The conversation is longer than this model's context window. Start a new chat or shorten the "
                   "text.";
        }
        llama_memory_clear(llama_get_memory(context), true);
        const int batchSize = int(llama_n_batch(context));
        for (int at = 0; at < count; at += batchSize) {
            if (stopped()) {
                return {};
            }
            const int size = std::min(batchSize, count - at);
            if (llama_decode(context, llama_batch_get_one(tokens.data() + at, size)) != 0) {
                return "The on-device model failed while reading the conversation.";
            }
        }

        llama_sampler* sampler = llama_sampler_chain_init(llama_sampler_chain_default_params());
        if (temperature <= 0) {
            llama_sampler_chain_add(sampler, llama_sampler_init_greedy());
        } else {
            llama_sampler_chain_add(sampler, llama_sampler_init_top_k(40));
            llama_sampler_chain_add(sampler, llama_sampler_init_top_p(0.95F, 1));
            llama_sampler_chain_add(sampler, llama_sampler_init_temp(float(temperature)));
            llama_sampler_chain_add(sampler, llama_sampler_init_dist(LLAMA_DEFAULT_SEED));
        }
        const std::int64_t limit = std::min<std::int64_t>(maxTokens > 0 ? maxTokens : window, window - count);
        std::string pending;
        std::string failure;
        for (std::int64_t made = 0; made < limit && !stopped(); ++made) {
            llama_token next = llama_sampler_sample(sampler, context, -1);
            if (llama_vocab_is_eog(vocab, next)) {
                break;
            }
            char text[256];
            const int length = llama_token_to_piece(vocab, next, text, sizeof text, 0, false);
            if (length > 0) {
                pending.append(text, std::size_t(length));
                const std::size_t whole = completeUtf8Length(pending);
                if (whole > 0) {
                    const std::string out = pending.substr(0, whole);
                    pending.erase(0, whole);
                    reply += out;
                    piece(out);
                }
            }
            if (llama_decode(context, llama_batch_get_one(&next, 1)) != 0) {
                failure = "The on-device model failed while writing its reply.";
                break;
            }
        }
        llama_sampler_free(sampler);
        return failure;
    }
};

namespace {

std::vector<Message> copied(const corvane_message* messages, size_t count)
{
    std::vector<Message> list;
    list.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        list.push_back(
            Message { messages[i].role ? messages[i].role : "user", messages[i].content ? messages[i].content : "" });
    }
    return list;
}

void noPiece(const std::string&)
{ }

} // namespace

CORVANE_EXPORT int corvane_runtime_abi_version(void)
{
    return CORVANE_RUNTIME_ABI_VERSION;
}

CORVANE_EXPORT corvane_engine* corvane_engine_create(
    const char* model_id, const char* model_path, int64_t context_window, int64_t max_tokens)
{
    if (!model_id || !model_path || !*model_path) {
        return nullptr;
    }
    auto* engine = new corvane_engine;
    engine->modelPath = model_path;
    engine->contextWindow = context_window;
    engine->maxTokens = max_tokens;
    return engine;
}

CORVANE_EXPORT void corvane_engine_load(corvane_engine* engine, corvane_done_fn done, void* context)
{
    engine->post([engine, done, context] {
        const std::string problem = engine->load();
        done(context, problem.empty() ? nullptr : problem.c_str());
    });
}

CORVANE_EXPORT void corvane_engine_unload(corvane_engine* engine)
{
    // A generation running now ends at its next token, then the memory is given back.
    engine->stopRequested = true;
    engine->release();
}

CORVANE_EXPORT void corvane_engine_stop(corvane_engine* engine)
{
    engine->stopRequested = true;
}

namespace {

/// Answers `messages` in one reply. With `remembered`, the engine's history comes first, and the
/// exchange joins it when the reply succeeds; the history is only touched on the engine's worker.
void replyOnce(corvane_engine* engine, std::vector<Message> messages, bool remembered, double temperature,
    corvane_reply_fn reply, void* context)
{
    engine->post([engine, messages = std::move(messages), remembered, temperature, reply, context] {
        engine->stopRequested = false;
        std::vector<Message> conversation = remembered ? engine->history : std::vector<Message> {};
        conversation.insert(conversation.end(), messages.begin(), messages.end());
        std::string answer;
        const std::string failure = engine->generate(conversation, temperature, &noPiece, answer);
        if (!failure.empty()) {
            reply(context, nullptr, failure.c_str());
            return;
        }
        if (remembered) {
            engine->history.insert(engine->history.end(), messages.begin(), messages.end());
            engine->history.push_back(Message { "assistant", answer });
        }
        reply(context, answer.empty() ? nullptr : answer.c_str(), nullptr);
    });
}

} // namespace

CORVANE_EXPORT void corvane_engine_generate_prompt(corvane_engine* engine, const char* prompt, double temperature,
    int use_history, corvane_reply_fn reply, void* context)
{
    replyOnce(engine, { Message { "user", prompt ? prompt : "" } }, use_history != 0, temperature, reply, context);
}

CORVANE_EXPORT void corvane_engine_generate_messages(corvane_engine* engine, const corvane_message* messages,
    size_t count, double temperature, corvane_reply_fn reply, void* context)
{
    replyOnce(engine, copied(messages, count), false, temperature, reply, context);
}

CORVANE_EXPORT void corvane_engine_stream_messages(corvane_engine* engine, const corvane_message* messages,
    size_t count, double temperature, corvane_chunk_fn chunk, void* context)
{
    engine->post([engine, list = copied(messages, count), temperature, chunk, context] {
        engine->stopRequested = false;
        std::string answer;
        const std::string failure = engine->generate(
            list, temperature,
            [chunk, context](const std::string& piece) { chunk(context, piece.c_str(), 0, nullptr); }, answer);
        if (!failure.empty()) {
            chunk(context, nullptr, 1, failure.c_str());
            return;
        }
        chunk(context, nullptr, 1, nullptr);
    });
}

CORVANE_EXPORT void corvane_engine_embed(
    corvane_engine* engine, const char* text, corvane_vector_fn result, void* context)
{
    engine->post([engine, text = std::string(text ? text : ""), result, context] {
        std::vector<float> vector;
        // An embedding model is loaded by its first text when nobody loaded it before.
        std::string failure = engine->load();
        if (failure.empty()) {
            failure = engine->embed(text, vector);
        }
        if (!failure.empty()) {
            result(context, nullptr, 0, failure.c_str());
            return;
        }
        result(context, vector.data(), vector.size(), nullptr);
    });
}

CORVANE_EXPORT void corvane_engine_clear_history(corvane_engine* engine)
{
    engine->post([engine] { engine->history.clear(); });
}

CORVANE_EXPORT void corvane_engine_destroy(corvane_engine* engine)
{
    delete engine;
}

/* Cross-encoders (rerankers) in GGUF form run through the model functions: a pair's token ids and
 * mask in, its relevance score out. The model reads the ids the caller's tokenizer made, so the
 * caller's vocabulary must be the model's. */

struct corvane_model
{
    llama_model* model = nullptr;
    llama_context* context = nullptr;
    std::mutex mutex;

    ~corvane_model()
    {
        if (context) {
            llama_free(context);
        }
        if (model) {
            llama_model_free(model);
        }
    }
};

namespace {

// The pair length the program's reranker tokenizer pads and cuts every pair to.
constexpr int rerankSequenceLength = 256;
constexpr int multiArrayType = 5;
constexpr int int32DataType = 131104;
constexpr int float32DataType = 65568;
const char* const rerankScoreName = "var_1769";

} // namespace

CORVANE_EXPORT void corvane_model_compile(const char* source_path, const char*, corvane_text_fn result, void* context)
{
    // A GGUF file is run as it is: there is nothing to compile.
    const std::string path = source_path ? source_path : "";
    if (const std::string problem = fileProblem(path); !problem.empty()) {
        result(context, nullptr, problem.c_str());
        return;
    }
    result(context, path.c_str(), nullptr);
}

CORVANE_EXPORT corvane_model* corvane_model_open(const char* compiled_path, corvane_text_fn failure, void* context)
{
    const std::string path = compiled_path ? compiled_path : "";
    if (const std::string problem = fileProblem(path); !problem.empty()) {
        failure(context, nullptr, problem.c_str());
        return nullptr;
    }
    startBackendsOnce();
    auto opened = std::make_unique<corvane_model>();
    llama_model_params modelParams = llama_model_default_params();
    opened->model = llama_model_load_from_file(path.c_str(), modelParams);
    if (!opened->model) {
        failure(context, nullptr,
            "The model file is damaged or is not a model this runtime can read. Delete it and download it again.");
        return nullptr;
    }
    // A model whose converter did not mark its output as a ranking score has no classification
    // head: pooled "scores" of it would be meaningless numbers.
    char architecture[64] = {};
    char pooling[16] = {};
    const bool ranks
        = llama_model_meta_val_str(opened->model, "general.architecture", architecture, sizeof architecture) > 0
        && llama_model_meta_val_str(
               opened->model, (std::string(architecture) + ".pooling_type").c_str(), pooling, sizeof pooling)
            > 0
        && std::string(pooling) == std::to_string(int(LLAMA_POOLING_TYPE_RANK));
    if (!ranks) {
        failure(context, nullptr, "This model does not rank passages: choose a reranker model.");
        return nullptr;
    }
    llama_context_params params = llama_context_default_params();
    params.n_ctx = std::uint32_t(std::min(rerankSequenceLength, std::max(1, llama_model_n_ctx_train(opened->model))));
    params.n_batch = params.n_ctx;
    params.n_ubatch = params.n_ctx;
    params.embeddings = true;
    params.pooling_type = LLAMA_POOLING_TYPE_RANK;
    params.n_threads = threadsFor(opened->model);
    params.n_threads_batch = params.n_threads;
    params.no_perf = true;
    opened->context = llama_init_from_model(opened->model, params);
    if (!opened->context || llama_pooling_type(opened->context) != LLAMA_POOLING_TYPE_RANK) {
        failure(context, nullptr, "This model does not rank passages: choose a reranker model.");
        return nullptr;
    }
    return opened.release();
}

CORVANE_EXPORT void corvane_model_describe(corvane_model* model, corvane_text_fn result, void* context)
{
    if (!model) {
        result(context, nullptr, "The model is not open.");
        return;
    }
    const auto feature = [](const char* name, int dataType, std::vector<int> shape) {
        return nlohmann::json { { "name", name }, { "type", multiArrayType }, { "optional", false }, { "shape", shape },
            { "dataType", dataType } };
    };
    const nlohmann::json description {
        { "inputs",
            { feature("input_ids", int32DataType, { 1, rerankSequenceLength }),
                feature("attention_mask", int32DataType, { 1, rerankSequenceLength }) } },
        { "outputs", { feature(rerankScoreName, float32DataType, { 1, 1 }) } },
    };
    result(context, description.dump().c_str(), nullptr);
}

CORVANE_EXPORT void corvane_model_predict(
    corvane_model* model, const char* inputs, corvane_text_fn result, void* context)
{
    if (!model || !inputs) {
        result(context, nullptr, "The model is not open.");
        return;
    }
    const nlohmann::json features = nlohmann::json::parse(inputs, nullptr, false);
    std::vector<double> ids;
    std::vector<double> mask;
    if (features.is_array()) {
        for (const nlohmann::json& feature : features) {
            if (!feature.is_object() || !feature.contains("values") || !feature["values"].is_array()) {
                continue;
            }
            const std::string name = feature.value("name", "");
            std::vector<double>* into = name == "input_ids" ? &ids : name == "attention_mask" ? &mask : nullptr;
            for (const nlohmann::json& value : feature["values"]) {
                if (into && value.is_number()) {
                    into->push_back(value.get<double>());
                }
            }
        }
    }
    std::lock_guard lock(model->mutex);
    const int vocabulary = llama_vocab_n_tokens(llama_model_get_vocab(model->model));
    std::vector<llama_token> tokens;
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (i < mask.size() && mask[i] == 0) {
            continue;
        }
        const double id = ids[i];
        if (id < 0 || id >= vocabulary) {
            result(context, nullptr, "The passage holds a token this model does not know.");
            return;
        }
        tokens.push_back(llama_token(id));
    }
    if (tokens.empty()) {
        result(context, nullptr, "There is no text to rank.");
        return;
    }
    tokens.resize(std::min<std::size_t>(tokens.size(), llama_n_ctx(model->context)));
    const float* score = pooledOnePass(model->model, model->context, tokens);
    if (!score) {
        result(context, nullptr, "The on-device model failed while reading the passage.");
        return;
    }
    const nlohmann::json output
        = nlohmann::json::array({ nlohmann::json { { "name", rerankScoreName }, { "type", multiArrayType },
            { "shape", { 1, 1 } }, { "dataType", float32DataType }, { "values", { double(score[0]) } } } });
    result(context, output.dump().c_str(), nullptr);
}

CORVANE_EXPORT void corvane_model_close(corvane_model* model)
{
    delete model;
}

CORVANE_EXPORT void corvane_runtime_set_error_sink(corvane_error_sink_fn sink, void* context)
{
    ErrorSink& target = errorSink();
    std::lock_guard lock(target.mutex);
    target.sink = sink;
    target.context = context;
}
