/*
 * Writes small GGUF model files with random weights, one a llama chat model and the other a BERT
 * reranker. Both functions follow the same path: build a token list, set the metadata keys, size
 * one ggml context for the tensors, fill them by name and write the file. The gguf context refers
 * to tensor data that lives in the ggml context, so both must stay alive until the write is done.
 * The sizes given in the metadata have to agree with the tensor shapes.
 */
#pragma once

#include <ggml.h>
#include <gguf.h>

#include <QString>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace corvane::test {

/// The shape of a tiny chat model of the llama family, written with random weights by the
/// library's own GGUF writer, so the runtime can be driven end to end with no download.
struct TinyModelShape
{
    // embedding must divide evenly by heads: 64 / 4 gives the 16 written as the rope dimension
    // count. contextLength reaches only the metadata, as this model has no position table.
    int embedding = 64;
    int layers = 2;
    int heads = 4;
    int feedForward = 128;
    int contextLength = 512;
    std::uint32_t seed = 7;
};

/// Writes the model to `path`; false when the writer failed.
inline bool writeTinyChatModel(const QString& path, TinyModelShape shape = {})
{
    // The vocabulary: the three control tokens, every byte, and the lower-case letters with the
    // word-start mark, so any text tokenizes.
    std::vector<std::string> tokens { "<unk>", "<s>", "</s>" };
    // scores and types run parallel to tokens, so a token added below needs an entry in both.
    std::vector<float> scores { 0, 0, 0 };
    std::vector<std::int32_t> types { 2, 3, 3 };
    // Byte tokens take ids 3 to 258. Byte 10 becomes "<0x0A>", six characters and a terminator,
    // which fits the eight-byte buffer.
    for (int byte = 0; byte < 256; ++byte) {
        char name[8];
        std::snprintf(name, sizeof name, "<0x%02X>", byte);
        tokens.emplace_back(name);
        scores.push_back(0);
        types.push_back(6);
    }
    // Each letter adds two tokens, the bare one first: "a" is 259 and its marked form 260. The
    // vocabulary comes to 3 + 256 + 52 = 311.
    for (char letter = 'a'; letter <= 'z'; ++letter) {
        tokens.push_back(std::string(1, letter));
        tokens.push_back(std::string("\xE2\x96\x81") + letter);
        scores.push_back(-1);
        scores.push_back(-2);
        types.push_back(1);
        types.push_back(1);
    }
    const int vocabulary = int(tokens.size());

    gguf_context* file = gguf_init_empty();
    gguf_set_val_str(file, "general.architecture", "llama");
    gguf_set_val_str(file, "general.name", "tiny test model");
    gguf_set_val_u32(file, "llama.context_length", std::uint32_t(shape.contextLength));
    gguf_set_val_u32(file, "llama.embedding_length", std::uint32_t(shape.embedding));
    gguf_set_val_u32(file, "llama.block_count", std::uint32_t(shape.layers));
    gguf_set_val_u32(file, "llama.feed_forward_length", std::uint32_t(shape.feedForward));
    gguf_set_val_u32(file, "llama.attention.head_count", std::uint32_t(shape.heads));
    // There are as many key/value heads as query heads, which is why attn_k and attn_v below are
    // full embedding by embedding matrices.
    gguf_set_val_u32(file, "llama.attention.head_count_kv", std::uint32_t(shape.heads));
    gguf_set_val_f32(file, "llama.attention.layer_norm_rms_epsilon", 1e-5F);
    gguf_set_val_u32(file, "llama.rope.dimension_count", std::uint32_t(shape.embedding / shape.heads));
    gguf_set_val_str(file, "tokenizer.ggml.model", "llama");
    // These pointers borrow from tokens, so tokens must not change before the array has been set.
    std::vector<const char*> names;
    for (const std::string& token : tokens) {
        names.push_back(token.c_str());
    }
    gguf_set_arr_str(file, "tokenizer.ggml.tokens", names.data(), names.size());
    gguf_set_arr_data(file, "tokenizer.ggml.scores", GGUF_TYPE_FLOAT32, scores.data(), scores.size());
    gguf_set_arr_data(file, "tokenizer.ggml.token_type", GGUF_TYPE_INT32, types.data(), types.size());
    gguf_set_val_u32(file, "tokenizer.ggml.unknown_token_id", 0);
    gguf_set_val_u32(file, "tokenizer.ggml.bos_token_id", 1);
    gguf_set_val_u32(file, "tokenizer.ggml.eos_token_id", 2);

    // With the defaults this is 311 × 64 × 2 = 39808 for the two token tables, 2 × 41088 = 82176
    // for the layers and 64 for the output norm, 122048 floats in all. A new tensor has to be
    // counted here and in tensorCount, or the context can run out of room.
    const std::size_t floats = std::size_t(vocabulary) * shape.embedding * 2
        + std::size_t(shape.layers)
            * (4 * shape.embedding * shape.embedding + 3 * shape.embedding * shape.feedForward + 2 * shape.embedding)
        + shape.embedding;
    const std::size_t tensorCount = 3 + 9 * std::size_t(shape.layers);
    ggml_init_params params { floats * sizeof(float) + tensorCount * ggml_tensor_overhead() + 1024, nullptr, false };
    ggml_context* tensors = ggml_init(params);
    // One generator serves the random tensors in turn, so the order of the add calls decides their
    // weights; moving one changes those after it.
    std::mt19937 random(shape.seed);
    std::normal_distribution<float> weight(0.0F, 0.5F);
    // Zero rows means a one-dimensional tensor. The name is set before gguf_add_tensor, which
    // records the tensor under it. The returned pointer lets a caller change values afterwards,
    // since the data is read only when the file is written.
    const auto add = [&](const std::string& name, std::int64_t columns, std::int64_t rows, bool ones) {
        ggml_tensor* tensor = rows > 0 ? ggml_new_tensor_2d(tensors, GGML_TYPE_F32, columns, rows)
                                       : ggml_new_tensor_1d(tensors, GGML_TYPE_F32, columns);
        ggml_set_name(tensor, name.c_str());
        auto* data = static_cast<float*>(tensor->data);
        for (std::int64_t i = 0; i < ggml_nelements(tensor); ++i) {
            data[i] = ones ? 1.0F : weight(random);
        }
        gguf_add_tensor(file, tensor);
        return data;
    };
    add("token_embd.weight", shape.embedding, vocabulary, false);
    add("output_norm.weight", shape.embedding, 0, true);
    float* output = add("output.weight", shape.embedding, vocabulary, false);
    // The end-of-text and control tokens score zero, so the random model writes on until its
    // reply limit or a stop: every test decides the reply's length itself.
    for (int control = 0; control < 3; ++control) {
        // Each token owns one row of embedding floats, so ids 0 to 2 are the first 192 floats at
        // the default width.
        std::fill(output + std::size_t(control) * shape.embedding, output + std::size_t(control + 1) * shape.embedding,
            -0.0F);
    }
    for (int layer = 0; layer < shape.layers; ++layer) {
        const std::string block = "blk." + std::to_string(layer) + ".";
        add(block + "attn_norm.weight", shape.embedding, 0, true);
        add(block + "attn_q.weight", shape.embedding, shape.embedding, false);
        add(block + "attn_k.weight", shape.embedding, shape.embedding, false);
        add(block + "attn_v.weight", shape.embedding, shape.embedding, false);
        add(block + "attn_output.weight", shape.embedding, shape.embedding, false);
        add(block + "ffn_norm.weight", shape.embedding, 0, true);
        add(block + "ffn_gate.weight", shape.embedding, shape.feedForward, false);
        add(block + "ffn_up.weight", shape.embedding, shape.feedForward, false);
        // Columns are the input width, so the shape is turned round here to bring 128 values back
        // to 64.
        add(block + "ffn_down.weight", shape.feedForward, shape.embedding, false);
    }
    // The last argument, false, asks for the tensor data as well as the metadata. The tensors can
    // be freed only after this, since the writer reads from their memory.
    const bool written = gguf_write_to_file(file, path.toUtf8().constData(), false);
    ggml_free(tensors);
    gguf_free(file);
    return written;
}

/// Writes a tiny cross-encoder (reranker) of the BERT family with random weights: a pair's token
/// ids in, one relevance score out. Its vocabulary is `vocabulary` word pieces, ids 0 … n-1, so any
/// tokenizer whose ids stay below that can feed it. With `sentencePieces` its token list is the
/// XLM-R kind ("<s>", "<pad>", "</s>", "<unk>", "<mask>", then "▁w5" …), as a tokenizer reading
/// the file's own vocabulary expects. False when the writer failed.
inline bool writeTinyRerankerModel(
    const QString& path, int vocabulary = 160, std::uint32_t seed = 11, bool sentencePieces = false)
{
    const int embedding = 32;
    const int layers = 2;
    const int heads = 4;
    const int feedForward = 64;
    const int contextLength = 512;
    std::vector<std::string> tokens = sentencePieces
        ? std::vector<std::string> { "<s>", "<pad>", "</s>", "<unk>", "<mask>" }
        : std::vector<std::string> { "[PAD]", "[UNK]", "[CLS]", "[SEP]", "[MASK]" };
    // Filling starts at id 5, so each filler's number is its own id: "w5" to "w159" by default.
    // The loop only adds, while the tensors take vocabulary as their row count, so vocabulary must
    // be at least 5.
    while (int(tokens.size()) < vocabulary) {
        tokens.push_back((sentencePieces ? "\u2581w" : "w") + std::to_string(tokens.size()));
    }
    std::vector<std::int32_t> types(tokens.size(), 1);
    for (int control = 0; control < 5; ++control) {
        types[std::size_t(control)] = 3;
    }

    gguf_context* file = gguf_init_empty();
    gguf_set_val_str(file, "general.architecture", "bert");
    gguf_set_val_str(file, "general.name", "tiny test reranker");
    gguf_set_val_u32(file, "bert.context_length", std::uint32_t(contextLength));
    gguf_set_val_u32(file, "bert.embedding_length", std::uint32_t(embedding));
    gguf_set_val_u32(file, "bert.block_count", std::uint32_t(layers));
    gguf_set_val_u32(file, "bert.feed_forward_length", std::uint32_t(feedForward));
    gguf_set_val_u32(file, "bert.attention.head_count", std::uint32_t(heads));
    gguf_set_val_f32(file, "bert.attention.layer_norm_epsilon", 1e-12F);
    // Without a causal mask a token can attend to those after it, so both texts of a pair see each
    // other.
    gguf_set_val_bool(file, "bert.attention.causal", false);
    // What marks a cross-encoder: its output is pooled into a ranking score.
    gguf_set_val_u32(file, "bert.pooling_type", 4);
    gguf_set_val_str(file, "tokenizer.ggml.model", "bert");
    std::vector<const char*> names;
    for (const std::string& token : tokens) {
        names.push_back(token.c_str());
    }
    gguf_set_arr_str(file, "tokenizer.ggml.tokens", names.data(), names.size());
    gguf_set_arr_data(file, "tokenizer.ggml.token_type", GGUF_TYPE_INT32, types.data(), types.size());
    gguf_set_val_u32(file, "tokenizer.ggml.token_type_count", 2);
    gguf_set_val_u32(file, "tokenizer.ggml.padding_token_id", 0);
    gguf_set_val_u32(file, "tokenizer.ggml.unknown_token_id", 1);
    gguf_set_val_u32(file, "tokenizer.ggml.bos_token_id", 2);
    gguf_set_val_u32(file, "tokenizer.ggml.seperator_token_id", 3);
    gguf_set_val_u32(file, "tokenizer.ggml.mask_token_id", 4);

    // This comes to 4096 for attention, 4096 for the feed-forward weights, 288 for the norms and
    // the biases of embedding width, and 64 for ffn_up.bias: 8544 floats a layer.
    const std::size_t perLayer = 4 * std::size_t(embedding) * embedding + 2 * std::size_t(embedding) * feedForward
        + 9 * std::size_t(embedding) + feedForward;
    const std::size_t floats = std::size_t(embedding) * (std::size_t(vocabulary) + 2 + contextLength + embedding + 5)
        + layers * perLayer + 1;
    // Nine tensors stand outside the layers. A layer has eight from the attention loop and eight
    // after it, so two layers make 41 in all.
    const std::size_t tensorCount = 9 + 16 * std::size_t(layers);
    ggml_init_params params { floats * sizeof(float) + tensorCount * ggml_tensor_overhead() + 4096, nullptr, false };
    ggml_context* tensors = ggml_init(params);
    std::mt19937 random(seed);
    std::normal_distribution<float> weight(0.0F, 0.3F);
    enum class Fill
    {
        random,
        ones,
        zeros,
    };
    const auto add = [&](const std::string& name, std::int64_t columns, std::int64_t rows, Fill fill) {
        ggml_tensor* tensor = rows > 0 ? ggml_new_tensor_2d(tensors, GGML_TYPE_F32, columns, rows)
                                       : ggml_new_tensor_1d(tensors, GGML_TYPE_F32, columns);
        ggml_set_name(tensor, name.c_str());
        auto* data = static_cast<float*>(tensor->data);
        for (std::int64_t i = 0; i < ggml_nelements(tensor); ++i) {
            data[i] = fill == Fill::ones ? 1.0F : fill == Fill::zeros ? 0.0F : weight(random);
        }
        gguf_add_tensor(file, tensor);
    };
    add("token_embd.weight", embedding, vocabulary, Fill::random);
    add("token_types.weight", embedding, 2, Fill::random);
    // One row per position, so contextLength sets the size of this table as well as a metadata
    // value.
    add("position_embd.weight", embedding, contextLength, Fill::random);
    add("token_embd_norm.weight", embedding, 0, Fill::ones);
    add("token_embd_norm.bias", embedding, 0, Fill::zeros);
    add("cls.weight", embedding, embedding, Fill::random);
    add("cls.bias", embedding, 0, Fill::zeros);
    // One row, not zero, keeps this two-dimensional: 32 columns reduced to a single score, with a
    // one-value bias to match.
    add("cls.output.weight", embedding, 1, Fill::random);
    add("cls.output.bias", 1, 0, Fill::zeros);
    for (int layer = 0; layer < layers; ++layer) {
        const std::string block = "blk." + std::to_string(layer) + ".";
        for (const char* part : { "attn_q", "attn_k", "attn_v", "attn_output" }) {
            add(block + part + ".weight", embedding, embedding, Fill::random);
            add(block + part + ".bias", embedding, 0, Fill::zeros);
        }
        // Unit weights and zero bias leave the normalised values as they are, so the norms do not
        // vary with the seed.
        add(block + "attn_output_norm.weight", embedding, 0, Fill::ones);
        add(block + "attn_output_norm.bias", embedding, 0, Fill::zeros);
        add(block + "ffn_up.weight", embedding, feedForward, Fill::random);
        add(block + "ffn_up.bias", feedForward, 0, Fill::zeros);
        add(block + "ffn_down.weight", feedForward, embedding, Fill::random);
        add(block + "ffn_down.bias", embedding, 0, Fill::zeros);
        add(block + "layer_output_norm.weight", embedding, 0, Fill::ones);
        add(block + "layer_output_norm.bias", embedding, 0, Fill::zeros);
    }
    const bool written = gguf_write_to_file(file, path.toUtf8().constData(), false);
    ggml_free(tensors);
    gguf_free(file);
    return written;
}

} // namespace corvane::test
