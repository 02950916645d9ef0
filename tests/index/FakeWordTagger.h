#pragma once

#include "index/fulltext/WordTagger.h"

#include <QHash>

namespace corvane::test {

/// Splits at spaces (trimming the usual punctuation) and tags words from tables the test fills;
/// words not listed are nouns with no name type.
class FakeWordTagger : public WordTagger
{
public:
    QHash<QString, LexicalClass> classes;
    QHash<QString, NameType> names;

    QList<TaggedWord> words(const QString& text) const override
    {
        QList<TaggedWord> result;
        qsizetype offset = 0;
        for (const QString& piece : text.split(u' ')) {
            QString token = piece;
            while (!token.isEmpty() && QStringView(u",.?!;:\"").contains(token.back())) {
                token.chop(1);
            }
            if (!token.isEmpty()) {
                TaggedWord word;
                word.token = token;
                word.start = offset;
                word.lexicalClass = classes.value(token, LexicalClass::Noun);
                word.nameType = names.value(token, NameType::None);
                result.append(word);
            }
            offset += piece.size() + 1;
        }
        return result;
    }
};

} // namespace corvane::test
