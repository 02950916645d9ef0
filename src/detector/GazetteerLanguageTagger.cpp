#include "detector/GazetteerLanguageTagger.h"

#include "detector/NameTagger.h"

namespace corvane {

QString GazetteerLanguageTagger::readingLanguage(const QString& text, const QString& identified) const
{
    return detector::readingLanguage(text, identified);
}

QList<NameToken> GazetteerLanguageTagger::nameTokens(const QString& text, const QString& language) const
{
    // A long text is tagged a stretch of whole sentences at a time: names never cross a sentence end,
    // and the words of one stretch stay in memory instead of those of the whole text.
    constexpr qsizetype stretch = qsizetype(1) << 15;
    if (text.size() <= 2 * stretch) {
        return detector::NameTagger(text, language).tokens();
    }
    QList<NameToken> out;
    // The stretches take turns with one split's buffers instead of each allocating its own.
    detector::Split scratch;
    for (qsizetype from = 0; from < text.size();) {
        const qsizetype to = detector::stretchEnd(text, from, stretch);
        const QString part = text.mid(from, to - from);
        detector::NameTagger tagger(part, language, std::move(scratch));
        for (NameToken token : tagger.tokens()) {
            token.start += from;
            token.end += from;
            out.append(std::move(token));
        }
        scratch = tagger.takeSplit();
        from = to;
    }
    return out;
}

} // namespace corvane
