/*
 * Merges a pass's finds into the list of names; readAsFirm clears a person's reading so that
 * addWhereNothingIs can then add the firm there.
 */
#include "detector/RuleFamily.h"

#include <algorithm>

namespace corvane::detector {

void RuleFamily::addWhereNothingIs(QList<NameToken>& out, const QList<NameToken>& more)
{
    // Only names present before the merge block a find: two overlapping entries of `more` both go
    // in. Ends are exclusive, so 0 to 5 and 5 to 9 do not overlap.
    const qsizetype found = out.size();
    for (const NameToken& t : more) {
        if (std::none_of(out.begin(), out.begin() + found,
                [&t](const NameToken& o) { return o.start < t.end && t.start < o.end; })) {
            out.append(t);
        }
    }
    if (out.size() > found) {
        std::sort(out.begin(), out.end(), [](const NameToken& a, const NameToken& b) { return a.start < b.start; });
    }
}

void RuleFamily::readAsFirm(QList<NameToken>& out, QList<NameToken>& more, qsizetype begin, qsizetype finish)
{
    // Only a token with exactly this span goes.
    out.removeIf([&](const NameToken& o) {
        return o.start == begin && o.end == finish && !o.hypotheses.isEmpty()
            && o.hypotheses.first().tag == NameTag::personalName;
    });
    more.append({ begin, finish, { { NameTag::organizationName, 0.8 } } });
}

} // namespace corvane::detector
