// A deterministic on-device runtime for tests: it "generates" text computed from its input, on
// threads of its own as a real runtime would. What a model does is chosen by words in its id:
//   "refuse"    no engine is made
//   "fail-load" loading fails
//   "fail-gen"  every generation fails
//   "slow"      every step takes a while (so tests can act while one is under way)
//   "think"     replies open with a reasoning block
// Built twice: complete, and with only the required functions (CORVANE_TEST_PLUGIN_MINIMAL).
//
// Packaged models: a package is a folder holding "model.json", the model's description plus, per
// output, what a prediction gives for it: {"echo": "<input name>"} (that input's value as given),
// {"value": {...}} (a fixed value in the interface's feature form) or nothing (left out). A
// top-level "fail" text makes every prediction fail with it. Each prediction's inputs are written
// to "last-inputs.json" in the compiled model's folder, for tests to read back.
#include "ai/offline/RuntimePluginAbi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <atomic>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#define EXPORT extern "C" __attribute__((visibility("default")))

struct corvane_engine
{
    std::string modelId;
    std::string modelPath;
    int turns = 0;
    bool loaded = false;
    std::mutex mutex;
    std::vector<std::thread> workers;

    bool has(const char* word) const { return modelId.find(word) != std::string::npos; }
    void pause() const
    {
        if (has("slow")) {
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
        }
    }
    template<typename Fn> void run(Fn fn)
    {
        std::lock_guard lock(mutex);
        workers.emplace_back(std::move(fn));
    }
};

namespace {
std::atomic<int> liveEngines { 0 };
corvane_error_sink_fn errorSink = nullptr;
void* errorSinkContext = nullptr;

std::string replyTo(corvane_engine* engine, const std::string& text)
{
    std::string reply = "reply to: " + text;
    if (engine->has("think")) {
        reply = "<think>plan</think>\n\n" + reply;
    }
    return reply;
}
} // namespace

EXPORT int corvane_runtime_abi_version(void)
{
    return CORVANE_RUNTIME_ABI_VERSION;
}

EXPORT corvane_engine* corvane_engine_create(const char* model_id, const char* model_path, int64_t, int64_t)
{
    auto* engine = new corvane_engine;
    engine->modelId = model_id ? model_id : "";
    engine->modelPath = model_path ? model_path : "";
    if (engine->has("refuse")) {
        delete engine;
        return nullptr;
    }
    ++liveEngines;
    return engine;
}

EXPORT void corvane_engine_load(corvane_engine* engine, corvane_done_fn done, void* context)
{
    engine->run([engine, done, context] {
        engine->pause();
        if (engine->has("fail-load")) {
            done(context, "not enough memory to load the model");
            return;
        }
        engine->loaded = true;
        done(context, nullptr);
    });
}

EXPORT void corvane_engine_destroy(corvane_engine* engine)
{
    std::vector<std::thread> workers;
    {
        std::lock_guard lock(engine->mutex);
        workers.swap(engine->workers);
    }
    for (std::thread& worker : workers) {
        if (worker.get_id() == std::this_thread::get_id()) {
            worker.detach();
        } else {
            worker.join();
        }
    }
    --liveEngines;
    delete engine;
}

/// How many engines exist: tests check that unloading and replacing models frees them.
EXPORT int corvane_test_live_engines(void)
{
    return liveEngines.load();
}

/// Raises a failure outside any request, as a runtime's own error handler would.
EXPORT void corvane_test_raise_error(const char* message)
{
    if (errorSink) {
        errorSink(errorSinkContext, message);
    }
}

#ifndef CORVANE_TEST_PLUGIN_MINIMAL

EXPORT void corvane_runtime_set_error_sink(corvane_error_sink_fn sink, void* context)
{
    errorSink = sink;
    errorSinkContext = context;
}

EXPORT void corvane_engine_unload(corvane_engine* engine)
{
    engine->loaded = false;
}

EXPORT void corvane_engine_clear_history(corvane_engine* engine)
{
    engine->turns = 0;
}

EXPORT void corvane_engine_generate_prompt(
    corvane_engine* engine, const char* prompt, double, int use_history, corvane_reply_fn reply, void* context)
{
    std::string text = prompt ? prompt : "";
    engine->run([engine, text, use_history, reply, context] {
        engine->pause();
        if (engine->has("fail-gen") || text == "fail") {
            reply(context, nullptr, "generation failed");
            return;
        }
        if (text == "nothing") {
            reply(context, nullptr, nullptr);
            return;
        }
        std::string answer = replyTo(engine, text);
        if (use_history) {
            answer += " (turn " + std::to_string(++engine->turns) + ")";
        }
        reply(context, answer.c_str(), nullptr);
    });
}

namespace {
/// "reply to: <last text> [<count> messages; system: <first system text>]"
std::string messagesReply(corvane_engine* engine, const corvane_message* messages, size_t count)
{
    std::string system = "none";
    for (size_t i = 0; i < count; ++i) {
        if (std::strcmp(messages[i].role, "system") == 0) {
            system = messages[i].content;
            break;
        }
    }
    const std::string last = count ? messages[count - 1].content : "";
    return replyTo(engine, last) + " [" + std::to_string(count) + " messages; system: " + system + "]";
}
} // namespace

EXPORT void corvane_engine_generate_messages(corvane_engine* engine, const corvane_message* messages, size_t count,
    double, corvane_reply_fn reply, void* context)
{
    const std::string answer = messagesReply(engine, messages, count);
    const bool fail = engine->has("fail-gen") || (count && std::strcmp(messages[count - 1].content, "fail") == 0);
    engine->run([engine, answer, fail, reply, context] {
        engine->pause();
        if (fail) {
            reply(context, nullptr, "generation failed");
            return;
        }
        reply(context, answer.c_str(), nullptr);
    });
}

EXPORT void corvane_engine_stream_messages(corvane_engine* engine, const corvane_message* messages, size_t count,
    double, corvane_chunk_fn chunk, void* context)
{
    const std::string answer = messagesReply(engine, messages, count);
    const bool fail = engine->has("fail-gen") || (count && std::strcmp(messages[count - 1].content, "fail") == 0);
    engine->run([engine, answer, fail, chunk, context] {
        // Word by word; the last word comes with the final call.
        std::vector<std::string> words;
        std::string word;
        for (char c : answer) {
            word += c;
            if (c == ' ') {
                words.push_back(word);
                word.clear();
            }
        }
        words.push_back(word);
        for (size_t i = 0; i + 1 < words.size(); ++i) {
            engine->pause();
            if (fail && i == 1) {
                chunk(context, nullptr, 0, "generation failed");
                return;
            }
            chunk(context, words[i].c_str(), 0, nullptr);
        }
        chunk(context, words.back().c_str(), 1, nullptr);
    });
}

namespace {

QByteArray readModelFile(const QString& folder)
{
    QFile file(QDir(folder).filePath(QStringLiteral("model.json")));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

struct corvane_model
{
    QString folder;
    QJsonObject spec;
};

EXPORT void corvane_model_compile(
    const char* source_path, const char* output_folder, corvane_text_fn result, void* context)
{
    const QString source = QString::fromUtf8(source_path);
    const QByteArray spec = readModelFile(source);
    if (spec.isEmpty()) {
        result(context, nullptr, "cannot open input file: the package has no model");
        return;
    }
    const QString name = QFileInfo(source).completeBaseName() + QStringLiteral(".mlmodelc");
    const QString compiled = QDir(QString::fromUtf8(output_folder)).filePath(name);
    QDir().mkpath(compiled);
    QFile out(QDir(compiled).filePath(QStringLiteral("model.json")));
    if (!out.open(QIODevice::WriteOnly) || out.write(spec) != spec.size()) {
        result(context, nullptr, "the compiled model could not be written");
        return;
    }
    result(context, compiled.toUtf8().constData(), nullptr);
}

EXPORT corvane_model* corvane_model_open(const char* compiled_path, corvane_text_fn failure, void* context)
{
    const QString folder = QString::fromUtf8(compiled_path);
    const QJsonDocument spec = QJsonDocument::fromJson(readModelFile(folder));
    if (!spec.isObject()) {
        failure(context, nullptr, "No such file or directory: the compiled model is missing");
        return nullptr;
    }
    return new corvane_model { folder, spec.object() };
}

EXPORT void corvane_model_describe(corvane_model* model, corvane_text_fn result, void* context)
{
    const QJsonObject description { { QStringLiteral("inputs"), model->spec.value(u"inputs") },
        { QStringLiteral("outputs"), model->spec.value(u"outputs") } };
    result(context, QJsonDocument(description).toJson(QJsonDocument::Compact).constData(), nullptr);
}

EXPORT void corvane_model_predict(corvane_model* model, const char* inputs, corvane_text_fn result, void* context)
{
    const QByteArray given(inputs);
    QFile record(QDir(model->folder).filePath(QStringLiteral("last-inputs.json")));
    if (record.open(QIODevice::WriteOnly)) {
        record.write(given);
    }
    if (model->spec.contains(u"fail")) {
        result(context, nullptr, model->spec.value(u"fail").toString().toUtf8().constData());
        return;
    }
    const QJsonArray features = QJsonDocument::fromJson(given).array();
    QJsonArray output;
    for (const QJsonValue& declared : model->spec.value(u"outputs").toArray()) {
        const QJsonObject entry = declared.toObject();
        const QString name = entry.value(u"name").toString();
        QJsonObject value;
        if (entry.contains(u"echo")) {
            for (const QJsonValue& feature : features) {
                if (feature.toObject().value(u"name").toString() == entry.value(u"echo").toString()) {
                    value = feature.toObject();
                }
            }
        } else if (entry.contains(u"value")) {
            value = entry.value(u"value").toObject();
        }
        if (!value.isEmpty()) {
            value.insert(QStringLiteral("name"), name);
            output.append(value);
        }
    }
    result(context, QJsonDocument(output).toJson(QJsonDocument::Compact).constData(), nullptr);
}

EXPORT void corvane_model_close(corvane_model* model)
{
    delete model;
}

#endif
