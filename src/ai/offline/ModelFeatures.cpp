/*
 * Holds the values that go into and come out of a model, and converts them and the model's own
 * description to and from JSON. Reading starts with a parsed document, builds one value or
 * description per list element and stops at the first malformed one; writing walks the same
 * structures the other way. Arrays are created through a checked factory and filled through a
 * setter that rounds to the element type, so numbers read from JSON obey the same limits as
 * numbers set in code. Named features keep the order in which they were added.
 */
#include "ai/offline/ModelFeatures.h"

#include <QFloat16>
#include <QJsonDocument>
#include <QLocale>

#include <cmath>
#include <limits>

namespace corvane {

namespace model_features_detail {

// Errors in this domain use code 1 for malformed data and code 2 for an array shape that is
// refused.
const QString domain = QStringLiteral("ModelFeatures");

/// Beyond this an array is refused rather than allocated: a mask of a declared size this large is
/// a broken model description.
constexpr qint64 maxElements = qint64(1) << 28;

AppError malformed(const QString& what)
{
    return AppError(domain, 1, what);
}

std::vector<qint64> integers(const QJsonArray& array)
{
    std::vector<qint64> out;
    for (const QJsonValue& value : array) {
        out.push_back(value.toInteger());
    }
    return out;
}

QJsonArray integerArray(const std::vector<qint64>& values)
{
    QJsonArray out;
    for (qint64 value : values) {
        out.append(value);
    }
    return out;
}

// The name is required and a missing "optional" reads as false. The type code is taken as it
// stands, so an unfamiliar number survives a round trip, and a missing one becomes 0, invalid.
Result<FeatureDescription> descriptionOf(const QJsonObject& object)
{
    FeatureDescription description;
    description.name = object.value(u"name").toString();
    if (description.name.isEmpty()) {
        return malformed(QStringLiteral("A model feature has no name"));
    }
    description.type = FeatureType(object.value(u"type").toInt());
    description.isOptional = object.value(u"optional").toBool();
    // The shape decides whether a constraint exists. Once it is present the data type must be
    // known as well; a missing code reads as 0, matches no element type and fails.
    if (object.contains(u"shape")) {
        const auto dataType = dataTypeFromCode(object.value(u"dataType").toInteger());
        if (!dataType) {
            return malformed(QStringLiteral("Unknown array data type of feature ") + description.name);
        }
        description.multiArrayConstraint
            = MultiArrayConstraint { integers(object.value(u"shape").toArray()), *dataType };
    }
    return description;
}

QJsonObject descriptionJson(const FeatureDescription& description)
{
    QJsonObject object { { QStringLiteral("name"), description.name },
        { QStringLiteral("type"), int(description.type) }, { QStringLiteral("optional"), description.isOptional } };
    if (description.multiArrayConstraint) {
        object.insert(QStringLiteral("shape"), integerArray(description.multiArrayConstraint->shape));
        object.insert(QStringLiteral("dataType"), int(description.multiArrayConstraint->dataType));
    }
    return object;
}

// The inverse of valueJson: the type code selects which field is read. A missing scalar falls back
// to 0 or an empty string, while an array must be complete.
Result<FeatureValue> valueOf(const QJsonObject& object)
{
    const auto type = FeatureType(object.value(u"type").toInt());
    switch (type) {
    case FeatureType::int64:
        return FeatureValue::ofInt64(object.value(u"int64").toInteger());
    case FeatureType::double_:
        return FeatureValue::ofDouble(object.value(u"double").toDouble());
    case FeatureType::string:
        return FeatureValue::ofString(object.value(u"string").toString());
    case FeatureType::multiArray: {
        // A missing shape means a feature declared as an array that carries none, which is
        // different from an array that cannot be read.
        if (!object.contains(u"shape")) {
            return FeatureValue::ofMultiArray(std::nullopt);
        }
        const auto dataType = dataTypeFromCode(object.value(u"dataType").toInteger());
        if (!dataType) {
            return malformed(QStringLiteral("Unknown array data type"));
        }
        Result<MultiArray> array = MultiArray::create(integers(object.value(u"shape").toArray()), *dataType);
        if (!array) {
            return array.error();
        }
        const QJsonArray values = object.value(u"values").toArray();
        // The count must match exactly before filling: shape [2, 3] needs six values. Fewer would
        // leave zeros that look like data, and more would run the index past the end.
        if (values.size() != array->count()) {
            return malformed(QStringLiteral("An array's values do not fill its shape"));
        }
        // Counts through the array like an odometer, last dimension fastest, matching the flat
        // order valueJson writes. For shape [2, 3] the index goes [0,0], [0,1], [0,2], [1,0] and
        // so on: a position that reaches its size returns to 0 and carries into the one before it.
        std::vector<qint64> index(array->shape().size(), 0);
        for (const QJsonValue& value : values) {
            // Going through set applies the element type's rounding, so a 2.7 in an int32 array is
            // stored as 2.
            array->set(index, value.toDouble());
            for (std::size_t d = index.size(); d-- > 0;) {
                if (++index[d] < array->shape()[d]) {
                    break;
                }
                index[d] = 0;
            }
        }
        return FeatureValue::ofMultiArray(std::move(array).value());
    }
    case FeatureType::dictionary: {
        std::vector<std::pair<QString, double>> entries;
        for (const QJsonValue& entry : object.value(u"dictionary").toArray()) {
            const QJsonArray pair = entry.toArray();
            // Keys may be text or numbers; a numeric key is kept in its printed form, so 5 becomes
            // "5". After a write and a read it stays text.
            entries.emplace_back(pair.at(0).isString() ? pair.at(0).toString() : shortestNumber(pair.at(0).toDouble()),
                pair.at(1).toDouble());
        }
        return FeatureValue::ofDictionary(std::move(entries));
    }
    // Kinds without a payload here, such as image or sequence, keep their type code and nothing
    // else, so the feature is still listed under its name.
    default: {
        FeatureValue value;
        value.type = type;
        return value;
    }
    }
}

QJsonObject valueJson(const QString& name, const FeatureValue& value)
{
    QJsonObject object { { QStringLiteral("name"), name }, { QStringLiteral("type"), int(value.type) } };
    switch (value.type) {
    case FeatureType::int64:
        object.insert(QStringLiteral("int64"), value.int64Value);
        break;
    case FeatureType::double_:
        object.insert(QStringLiteral("double"), value.doubleValue);
        break;
    case FeatureType::string:
        object.insert(QStringLiteral("string"), value.stringValue);
        break;
    case FeatureType::multiArray:
        // Without an array the shape is left out, which valueOf reads back as an array feature
        // with no array.
        if (value.multiArrayValue) {
            object.insert(QStringLiteral("shape"), integerArray(value.multiArrayValue->shape()));
            object.insert(QStringLiteral("dataType"), int(value.multiArrayValue->dataType()));
            QJsonArray values;
            for (double element : value.multiArrayValue->values()) {
                values.append(element);
            }
            object.insert(QStringLiteral("values"), values);
        }
        break;
    case FeatureType::dictionary: {
        // Written as a list of [key, number] pairs because a JSON object in Qt sorts its keys and
        // would lose the dictionary's order.
        QJsonArray entries;
        for (const auto& [key, number] : value.dictionaryValue) {
            entries.append(QJsonArray { key, number });
        }
        object.insert(QStringLiteral("dictionary"), entries);
        break;
    }
    default:
        break;
    }
    return object;
}

Result<QJsonDocument> parsed(const QByteArray& json)
{
    QJsonParseError error;
    QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError) {
        return malformed(QStringLiteral("Unreadable model data: ") + error.errorString());
    }
    return document;
}

} // namespace model_features_detail

using namespace model_features_detail;

QString featureTypeName(FeatureType type)
{
    switch (type) {
    case FeatureType::invalid:
        return QStringLiteral("invalid");
    case FeatureType::int64:
        return QStringLiteral("int64");
    case FeatureType::double_:
        return QStringLiteral("double");
    case FeatureType::string:
        return QStringLiteral("string");
    case FeatureType::image:
        return QStringLiteral("image");
    case FeatureType::multiArray:
        return QStringLiteral("multiArray");
    case FeatureType::dictionary:
        return QStringLiteral("dictionary");
    case FeatureType::sequence:
        return QStringLiteral("sequence");
    case FeatureType::state:
        return QStringLiteral("state");
    }
    // Reached by codes outside the enum, which the JSON readers let through; code 42 gives
    // "unknown (42)".
    return QStringLiteral("unknown (") + QString::number(int(type)) + u')';
}

QString dataTypeName(MultiArrayDataType type)
{
    switch (type) {
    case MultiArrayDataType::int32:
        return QStringLiteral("int32");
    case MultiArrayDataType::float16:
        return QStringLiteral("float16");
    case MultiArrayDataType::float32:
        return QStringLiteral("float32");
    case MultiArrayDataType::float64:
        return QStringLiteral("float64");
    }
    return QString::number(int(type));
}

// Codes are compared with the known element types instead of being cast, because the rounding of
// stored values depends on the type being one of these four.
std::optional<MultiArrayDataType> dataTypeFromCode(qint64 code)
{
    for (MultiArrayDataType type : { MultiArrayDataType::int32, MultiArrayDataType::float16,
             MultiArrayDataType::float32, MultiArrayDataType::float64 }) {
        if (code == qint64(type)) {
            return type;
        }
    }
    return std::nullopt;
}

QString shortestNumber(double value)
{
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

// Expects a count that is already the checked product of the shape, which is why construction goes
// through create. Elements start at 0.
MultiArray::MultiArray(std::vector<qint64> shape, MultiArrayDataType dataType, qint64 count)
    : m_shape(std::move(shape))
    , m_dataType(dataType)
    , m_values(std::size_t(count), 0.0)
{ }

Result<MultiArray> MultiArray::create(std::vector<qint64> shape, MultiArrayDataType dataType)
{
    qint64 count = 1;
    for (qint64 size : shape) {
        // Dividing the limit instead of multiplying first keeps the product from overflowing. With
        // a limit of 2^28, shape [65536, 4096] just fits, since 65536 is not above 2^28 / 4096 =
        // 65536; with 4097 the quotient is 65520 and the shape is refused.
        if (size < 1 || count > maxElements / size) {
            count = -1;
            break;
        }
        count *= size;
    }
    // An empty shape would otherwise pass with a count of 1, the empty product.
    if (shape.empty() || count < 1) {
        QStringList sizes;
        for (qint64 size : shape) {
            sizes << QString::number(size);
        }
        return AppError(domain, 2,
            QStringLiteral("Cannot create a multi-array of shape [") + sizes.join(QStringLiteral(", ")) + u']');
    }
    return MultiArray(std::move(shape), dataType, count);
}

// Folds the index from the first dimension to the last: in shape [2, 3], index [1, 2] gives 0 * 2
// + 1 = 1, then 1 * 3 + 2 = 5. Each entry is checked against its own dimension, because [0, 4]
// would otherwise land on the element of [1, 1].
std::optional<qint64> MultiArray::flatIndex(const std::vector<qint64>& index) const
{
    if (index.size() != m_shape.size()) {
        return std::nullopt;
    }
    qint64 flat = 0;
    for (std::size_t d = 0; d < index.size(); ++d) {
        if (index[d] < 0 || index[d] >= m_shape[d]) {
            return std::nullopt;
        }
        flat = flat * m_shape[d] + index[d];
    }
    return flat;
}

// Elements of all types are kept as doubles, so the precision of the declared type is imposed
// here, on the way in. Readers then see the number the model would hold.
double MultiArray::stored(double value) const
{
    switch (m_dataType) {
    case MultiArrayDataType::int32:
        // NaN and the infinities have no integer counterpart and become 0.
        if (!std::isfinite(value)) {
            return 0;
        }
        // Clamping comes before the cast, since converting a double outside the int32 range is
        // undefined. 2.9 becomes 2, -2.9 becomes -2 and 3e9 becomes 2147483647.
        return double(qint32(std::clamp(std::trunc(value), double(std::numeric_limits<qint32>::min()),
            double(std::numeric_limits<qint32>::max()))));
    case MultiArrayDataType::float16:
        // The way through half precision and back does the rounding: 2049 becomes 2048, as whole
        // numbers above 2048 are two apart there.
        return double(float(qfloat16(float(value))));
    case MultiArrayDataType::float32:
        return double(float(value));
    case MultiArrayDataType::float64:
        return value;
    }
    return value;
}

void MultiArray::set(const std::vector<qint64>& index, double value)
{
    if (const auto flat = flatIndex(index)) {
        m_values[std::size_t(*flat)] = stored(value);
    }
}

double MultiArray::at(const std::vector<qint64>& index) const
{
    const auto flat = flatIndex(index);
    return flat ? m_values[std::size_t(*flat)] : 0.0;
}

// Returns a pointer into the inputs list, or null for an unknown name. It is valid while the
// description lives and its list is unchanged. With duplicate names the first one wins.
const FeatureDescription* ModelDescription::input(const QString& name) const
{
    for (const FeatureDescription& description : inputs) {
        if (description.name == name) {
            return &description;
        }
    }
    return nullptr;
}

FeatureValue FeatureValue::ofInt64(qint64 value)
{
    FeatureValue out;
    out.type = FeatureType::int64;
    out.int64Value = value;
    return out;
}

FeatureValue FeatureValue::ofDouble(double value)
{
    FeatureValue out;
    out.type = FeatureType::double_;
    out.doubleValue = value;
    return out;
}

FeatureValue FeatureValue::ofString(QString value)
{
    FeatureValue out;
    out.type = FeatureType::string;
    out.stringValue = std::move(value);
    return out;
}

FeatureValue FeatureValue::ofMultiArray(std::optional<MultiArray> value)
{
    FeatureValue out;
    out.type = FeatureType::multiArray;
    out.multiArrayValue = std::move(value);
    return out;
}

FeatureValue FeatureValue::ofDictionary(std::vector<std::pair<QString, double>> value)
{
    FeatureValue out;
    out.type = FeatureType::dictionary;
    out.dictionaryValue = std::move(value);
    return out;
}

// A name that is already present gets the new value in its old position, so names stay unique and
// the order does not shift.
void FeatureProvider::add(const QString& name, FeatureValue value)
{
    for (auto& entry : m_entries) {
        if (entry.first == name) {
            entry.second = std::move(value);
            return;
        }
    }
    m_entries.emplace_back(name, std::move(value));
}

// Null means the feature is absent. The pointer refers to the stored entry, and a later add may
// move the entries, so it should not be kept across one.
const FeatureValue* FeatureProvider::featureValue(const QString& name) const
{
    for (const auto& entry : m_entries) {
        if (entry.first == name) {
            return &entry.second;
        }
    }
    return nullptr;
}

QStringList FeatureProvider::featureNames() const
{
    QStringList names;
    for (const auto& entry : m_entries) {
        names << entry.first;
    }
    return names;
}

QJsonArray featuresToJson(const FeatureProvider& features)
{
    QJsonArray out;
    for (const auto& [name, value] : features.entries()) {
        out.append(valueJson(name, value));
    }
    return out;
}

Result<FeatureProvider> featuresFromJson(const QByteArray& json)
{
    Result<QJsonDocument> document = parsed(json);
    if (!document) {
        return document.error();
    }
    // A valid JSON object is refused here; without the check it would read as an empty list and
    // look like a model that returned nothing.
    if (!document->isArray()) {
        return malformed(QStringLiteral("Model features are not a list"));
    }
    FeatureProvider features;
    for (const QJsonValue& entry : document->array()) {
        const QJsonObject object = entry.toObject();
        Result<FeatureValue> value = valueOf(object);
        if (!value) {
            return value.error();
        }
        // Two entries with the same name collapse into one: the later value replaces the earlier,
        // in the earlier position.
        features.add(object.value(u"name").toString(), std::move(value).value());
    }
    return features;
}

Result<ModelDescription> descriptionFromJson(const QByteArray& json)
{
    Result<QJsonDocument> document = parsed(json);
    if (!document) {
        return document.error();
    }
    ModelDescription description;
    // Both lists go through the same loop, each key paired with the member it fills. A missing key
    // reads as an empty list, and one bad feature fails the whole description.
    for (const auto& [key, list] :
        { std::pair { u"inputs", &description.inputs }, std::pair { u"outputs", &description.outputs } }) {
        for (const QJsonValue& entry : document->object().value(key).toArray()) {
            Result<FeatureDescription> feature = descriptionOf(entry.toObject());
            if (!feature) {
                return feature.error();
            }
            list->push_back(std::move(feature).value());
        }
    }
    return description;
}

// Both keys are written even when their lists are empty, and the features keep the model's order,
// so descriptionFromJson rebuilds the lists in the same sequence.
QJsonObject descriptionToJson(const ModelDescription& description)
{
    QJsonArray inputs;
    for (const FeatureDescription& input : description.inputs) {
        inputs.append(descriptionJson(input));
    }
    QJsonArray outputs;
    for (const FeatureDescription& output : description.outputs) {
        outputs.append(descriptionJson(output));
    }
    return QJsonObject { { QStringLiteral("inputs"), inputs }, { QStringLiteral("outputs"), outputs } };
}

} // namespace corvane
