#pragma once

#include <QString>

#include <ostream>

// Readable failure messages for Qt strings in GoogleTest output.
inline void PrintTo(const QString& text, std::ostream* os)
{
    *os << '"' << text.toStdString() << '"';
}

#include <gtest/gtest.h>

#include <cctype>
#include <string>

/// Names parameterised cases after their "name" field, with anything but letters and digits as "_".
struct CaseNameFromField
{
    template<typename Param> std::string operator()(const ::testing::TestParamInfo<Param>& info) const
    {
        std::string name = info.param.name;
        for (char& c : name) {
            if (!std::isalnum(static_cast<unsigned char>(c))) {
                c = '_';
            }
        }
        return name;
    }
};
