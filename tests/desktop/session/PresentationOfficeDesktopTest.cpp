// A presentation the program writes, opened by an office suite: each slide must show its own text
// where the suite draws it, not only hold it in the package for our own reader.
#include "ai/engine/Presentation.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace corvane::presentation_office_desktop_test {

QString run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(180000) || process.exitCode() != 0) {
        return u"<%1 failed: %2>"_s.arg(program, QString::fromUtf8(process.readAllStandardError()));
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

// The words of one page of the PDF, blanks collapsed.
QString pageText(const QString& pdf, int page)
{
    const QString number = QString::number(page);
    return run(u"pdftotext"_s, { u"-f"_s, number, u"-l"_s, number, u"-layout"_s, pdf, u"-"_s }).simplified();
}

TEST(PresentationOffice, EverySlideShowsItsTextWhenTheOfficeSuiteOpensIt)
{
    QTemporaryDir folder;
    const QString deck = folder.filePath(u"Orion launch.pptx"_s);
    const Result<int> written = presentation::createPresentation(
        uR"([{"Title":"Why now","Type":"Points","Body":"Costs fall\nTeams grow"},)"
        uR"({"Title":"Where we stand","Type":"Text","Body":"Lisbon opens on March 3."}])"_s,
        u"Orion launch"_s, deck);
    ASSERT_TRUE(written) << written.error().describe().toStdString();

    const QString office = QStandardPaths::findExecutable(u"soffice"_s);
    ASSERT_FALSE(office.isEmpty()) << "scripts/install-deps.sh installs libreoffice-impress";
    // A profile of its own, so a suite the user runs (or another test) holds no lock on it.
    const QString profile = QUrl::fromLocalFile(folder.filePath(u"office-profile"_s)).toString();
    const QString log = run(office,
        { u"-env:UserInstallation="_s + profile, u"--headless"_s, u"--convert-to"_s, u"pdf"_s, u"--outdir"_s,
            folder.path(), deck });
    const QString pdf = folder.filePath(u"Orion launch.pdf"_s);
    ASSERT_TRUE(QFile::exists(pdf)) << log.toStdString();

    const QString pages = run(u"pdfinfo"_s, { pdf });
    EXPECT_TRUE(pages.contains(QRegularExpression(u"Pages:\\s+3\\b"_s))) << pages.toStdString();
    const QList<QStringList> expected {
        { u"Orion launch"_s },
        { u"Why now"_s, u"Costs fall"_s, u"Teams grow"_s },
        { u"Where we stand"_s, u"Lisbon opens on March 3."_s },
    };
    for (int page = 1; page <= expected.size(); ++page) {
        const QString text = pageText(pdf, page);
        for (const QString& line : expected[page - 1]) {
            EXPECT_TRUE(text.contains(line)) << "page " << page << " shows \"" << text.toStdString() << "\"";
        }
    }
    // Points are drawn as a list; a paragraph slide has no bullet before its text.
    EXPECT_TRUE(pageText(pdf, 2).contains(u"• Costs fall"_s)) << pageText(pdf, 2).toStdString();
    EXPECT_FALSE(pageText(pdf, 3).contains(u"•"_s)) << pageText(pdf, 3).toStdString();
}

} // namespace corvane::presentation_office_desktop_test
