#pragma once

#include "index/document/Document.h"

#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <vector>

namespace corvane::test {

/// nDCG@10 of a ranking against graded judgements (chunk id → grade; absent = 0), gains 2^g − 1.
inline double ndcgAt10(const DocumentList& ranked, const QJsonObject& grades)
{
    const auto gain = [](int grade) {
        return std::pow(2.0, grade) - 1.0;
    };
    double dcg = 0;
    for (qsizetype i = 0; i < std::min<qsizetype>(10, ranked.size()); ++i) {
        dcg += gain(grades.value(ranked[i].id).toInt()) / std::log2(double(i) + 2.0);
    }
    std::vector<int> ideal;
    for (const QJsonValue& grade : grades) {
        ideal.push_back(grade.toInt());
    }
    std::sort(ideal.rbegin(), ideal.rend());
    double idcg = 0;
    for (size_t i = 0; i < std::min<size_t>(10, ideal.size()); ++i) {
        idcg += gain(ideal[i]) / std::log2(double(i) + 2.0);
    }
    return idcg > 0 ? dcg / idcg : 0;
}

/// The share of the judged-relevant chunks (at most ten) found in the first ten.
inline double recallAt10(const DocumentList& ranked, const QJsonObject& grades)
{
    int found = 0;
    for (qsizetype i = 0; i < std::min<qsizetype>(10, ranked.size()); ++i) {
        found += grades.value(ranked[i].id).toInt() > 0 ? 1 : 0;
    }
    return grades.isEmpty() ? 0 : double(found) / double(std::min<qsizetype>(10, grades.size()));
}

} // namespace corvane::test
