#pragma once

#include "foundation/Result.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

namespace corvane {

/// The kinds of value a model feature holds, under the codes model packages use for them.
enum class FeatureType
{
    invalid = 0,
    int64 = 1,
    double_ = 2,
    string = 3,
    image = 4,
    multiArray = 5,
    dictionary = 6,
    sequence = 7,
    state = 8,
};

/// Element types of a multi-array, under the codes model packages use for them.
enum class MultiArrayDataType
{
    int32 = 0x20020,
    float16 = 0x10010,
    float32 = 0x10020,
    float64 = 0x10040,
};

QString featureTypeName(FeatureType type);
QString dataTypeName(MultiArrayDataType type);
std::optional<MultiArrayDataType> dataTypeFromCode(qint64 code);

/// A dense array of numbers in row-major order. Values are stored as the element type holds them:
/// an int32 element drops the fraction, a float16 element rounds to half precision.
class MultiArray
{
public:
    /// Fails for an empty shape, a size below 1 or more elements than fit in memory.
    static Result<MultiArray> create(std::vector<qint64> shape, MultiArrayDataType dataType);

    const std::vector<qint64>& shape() const { return m_shape; }
    MultiArrayDataType dataType() const { return m_dataType; }
    qint64 count() const { return qint64(m_values.size()); }

    /// Sets the element at a full index (one entry per dimension); an index outside the shape is ignored.
    void set(const std::vector<qint64>& index, double value);
    /// The element at a flat position.
    double at(qint64 flat) const { return m_values[std::size_t(flat)]; }
    /// The element at a full index; 0 outside the shape.
    double at(const std::vector<qint64>& index) const;
    const std::vector<double>& values() const { return m_values; }

private:
    MultiArray(std::vector<qint64> shape, MultiArrayDataType dataType, qint64 count);
    std::optional<qint64> flatIndex(const std::vector<qint64>& index) const;
    double stored(double value) const;

    std::vector<qint64> m_shape;
    MultiArrayDataType m_dataType;
    std::vector<double> m_values;
};

struct MultiArrayConstraint
{
    std::vector<qint64> shape;
    MultiArrayDataType dataType = MultiArrayDataType::float32;
};

/// What a model declares of one of its inputs or outputs.
struct FeatureDescription
{
    QString name;
    FeatureType type = FeatureType::invalid;
    bool isOptional = false;
    std::optional<MultiArrayConstraint> multiArrayConstraint;
};

/// A model's inputs and outputs, in the order the model lists them.
struct ModelDescription
{
    std::vector<FeatureDescription> inputs;
    std::vector<FeatureDescription> outputs;

    const FeatureDescription* input(const QString& name) const;
};

/// One value of a feature. A multi-array feature may come without its array.
struct FeatureValue
{
    FeatureType type = FeatureType::invalid;
    qint64 int64Value = 0;
    double doubleValue = 0;
    QString stringValue;
    std::optional<MultiArray> multiArrayValue;
    /// Keys in their printed form, in the dictionary's own order.
    std::vector<std::pair<QString, double>> dictionaryValue;

    static FeatureValue ofInt64(qint64 value);
    static FeatureValue ofDouble(double value);
    static FeatureValue ofString(QString value);
    static FeatureValue ofMultiArray(std::optional<MultiArray> value);
    static FeatureValue ofDictionary(std::vector<std::pair<QString, double>> value);
};

/// Named feature values, in the order they were added.
class FeatureProvider
{
public:
    void add(const QString& name, FeatureValue value);
    const FeatureValue* featureValue(const QString& name) const;
    QStringList featureNames() const;
    const std::vector<std::pair<QString, FeatureValue>>& entries() const { return m_entries; }

private:
    std::vector<std::pair<QString, FeatureValue>> m_entries;
};

/// The shortest decimal text that reads back as the same number ("5", "0.93", "0.9").
QString shortestNumber(double value);

/// The JSON form in which features and descriptions cross the runtime plug-in's interface.
QJsonArray featuresToJson(const FeatureProvider& features);
Result<FeatureProvider> featuresFromJson(const QByteArray& json);
Result<ModelDescription> descriptionFromJson(const QByteArray& json);
QJsonObject descriptionToJson(const ModelDescription& description);

} // namespace corvane
