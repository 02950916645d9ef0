#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace corvane {

/// An sRGB colour with alpha, each component 0–255.
struct TextColor
{
    quint8 red = 0;
    quint8 green = 0;
    quint8 blue = 0;
    quint8 alpha = 255;

    static TextColor fromRgb(quint32 rgb) { return { quint8(rgb >> 16), quint8(rgb >> 8), quint8(rgb), 255 }; }
    double redComponent() const { return red / 255.0; }
    bool operator==(const TextColor&) const = default;
};

/// A font as runs of rich text carry it: a family (empty = the viewer's default), a point size and
/// the two traits the program cares about.
struct TextFont
{
    QString family;
    double pointSize = 13;
    bool bold = false;
    bool italic = false;

    bool operator==(const TextFont&) const = default;
};

/// What one run of text looks like. A default value is "no attributes".
struct TextAttributes
{
    std::optional<TextFont> font;
    std::optional<TextColor> foreground;
    std::optional<QString> link;
    bool strikethrough = false;

    bool isPlain() const { return !font && !foreground && !link && !strikethrough; }
    bool operator==(const TextAttributes&) const = default;
};

/// A stretch of text with one set of attributes. Offsets are UTF-16 code units (`QString` indices).
struct AttributedRun
{
    int start = 0;
    int length = 0;
    TextAttributes attributes;

    bool operator==(const AttributedRun&) const = default;
};

/// Rich text as a value: the characters and runs of attributes that cover them without gaps.
/// Adjacent runs with equal attributes are always merged, so two texts that look the same compare
/// equal. Every range handed in is clamped to the text, so no call can read past its end.
class AttributedText
{
public:
    AttributedText() = default;
    explicit AttributedText(QString text, TextAttributes attributes = {});

    const QString& text() const { return m_text; }
    int length() const { return static_cast<int>(m_text.size()); }
    bool isEmpty() const { return m_text.isEmpty(); }
    const std::vector<AttributedRun>& runs() const { return m_runs; }

    void append(const QString& text, const TextAttributes& attributes = {});
    void append(const AttributedText& other);

    /// The attributes at `index` (plain attributes outside the text).
    TextAttributes attributesAt(int index) const;
    /// The part of the text in [start, start + length), attributes kept.
    AttributedText mid(int start, int length) const;
    /// Replaces the attributes over a range.
    void setAttributes(int start, int length, const TextAttributes& attributes);
    /// Applies `change` to the attributes of every run (splitting none).
    template<typename F> void transformRuns(F change)
    {
        for (AttributedRun& run : m_runs) {
            change(run.attributes);
        }
        normalize();
    }
    /// Replaces every occurrence of `from` by `to` in one left-to-right pass; the characters that
    /// remain keep their attributes, and each inserted text takes the attributes of the first
    /// character it replaces.
    void replaceAll(const QString& from, const QString& to);

    /// Content identity for a differ: equal texts with equal attributes give the same id.
    QString diffId() const;

    bool operator==(const AttributedText& other) const = default;

private:
    void normalize();

    QString m_text;
    std::vector<AttributedRun> m_runs;
};

} // namespace corvane
