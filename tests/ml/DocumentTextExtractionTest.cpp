/*
 * Runs text extraction from PDFs, images, EPUB books and audio on real files, most of the engines
 * behind it replaced by scripted ones. Small PDFs, images and archives are built in a temporary
 * folder, and the expected text follows from the shade of a page or the name of a file. Batch
 * calls return ExtractedTexts, where a path lands in texts or in failures, so the tests check both
 * sides. Tesseract itself runs in a single test, on a stored scan.
 */
#include "ml/DocumentTextExtraction.h"

#include "audio/FileTranscriber.h"
#include "platform/AlertService.h"
#include "platform/AudioDecoder.h"
#include "platform/SpeechTranscription.h"
#include "platform/desktop/TextRecognition.h"
#include "testing/AsyncTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <mutex>
#include <variant>

#include <zip.h>

namespace corvane {
namespace {

using async_test::awaitResult;

// The macro has to expand to a string literal, because it is joined to the path beside it at
// compile time.
QString fixture(const QString& name)
{
    return QStringLiteral(CORVANE_TEST_DATA_DIR "/../ingest/fixtures/") + name;
}

/// A PDF of 2-inch pages: a page is either a line of text or a grey square of the given shade
/// (an inline image, so the page has no text layer).
QByteArray pdfOf(const std::vector<std::variant<QByteArray, int>>& pages)
{
    const int count = int(pages.size());
    std::vector<QByteArray> objects;
    QByteArray kids;
    // Object numbers are fixed by position: 1 is the catalog, 2 the page tree, 3 the font, and
    // page i takes 4 + 2i with its content at 5 + 2i. Five pages thus get 4, 6, 8, 10 and 12. The
    // push_back order below must keep to this numbering.
    for (int i = 0; i < count; ++i) {
        kids += QByteArray::number(4 + 2 * i) + " 0 R ";
    }
    objects.push_back("<< /Type /Catalog /Pages 2 0 R >>");
    objects.push_back("<< /Type /Pages /Kids [" + kids + "] /Count " + QByteArray::number(count) + " >>");
    objects.push_back("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>");
    for (int i = 0; i < count; ++i) {
        QByteArray content;
        if (const auto* text = std::get_if<QByteArray>(&pages[std::size_t(i)])) {
            // The text goes between the parentheses unescaped, so a test string must not contain
            // unbalanced parentheses or backslashes.
            content = "BT /F1 18 Tf 10 70 Td (" + *text + ") Tj ET";
        } else {
            // The shade becomes two hex digits, padded so that a value under 16 keeps both. Four
            // copies fill the 2 by 2 image: 0x40 gives "40404040", and ">" ends the hex data. The
            // matrix stretches the image over the whole 144-point page.
            const QByteArray shade
                = QByteArray::number(std::get<int>(pages[std::size_t(i)]), 16).rightJustified(2, '0');
            content = "q 144 0 0 144 0 0 cm BI /W 2 /H 2 /CS /G /BPC 8 /F /AHx ID " + shade.repeated(4) + "> EI Q";
        }
        objects.push_back("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 144 144] /Resources << /Font << /F1 3 0 R >> >> "
                          "/Contents "
            + QByteArray::number(5 + 2 * i) + " 0 R >>");
        objects.push_back(
            "<< /Length " + QByteArray::number(content.size()) + " >>\nstream\n" + content + "\nendstream");
    }
    QByteArray pdf = "%PDF-1.4\n";
    std::vector<qsizetype> offsets;
    for (std::size_t k = 0; k < objects.size(); ++k) {
        // Taken before the object is appended, because the cross-reference table needs the byte
        // where "N 0 obj" begins.
        offsets.push_back(pdf.size());
        pdf += QByteArray::number(qsizetype(k + 1)) + " 0 obj\n" + objects[k] + "\nendobj\n";
    }
    const qsizetype xref = pdf.size();
    // The count is one more than the number of objects, since entry 0 is the head of the free
    // list.
    pdf += "xref\n0 " + QByteArray::number(qsizetype(objects.size() + 1)) + "\n0000000000 65535 f \n";
    for (qsizetype offset : offsets) {
        // PDF readers expect entries of exactly 20 bytes: ten digits of offset plus the ten bytes
        // added here, including the space before the line break.
        pdf += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + QByteArray::number(qsizetype(objects.size() + 1)) + " /Root 1 0 R >>\nstartxref\n"
        + QByteArray::number(xref) + "\n%%EOF\n";
    return pdf;
}

/// Reads the shade of a scanned page back as its text; the middle shade fails, as a broken
/// recognition would.
RecognizedText readShade(const QImage& image)
{
    const int shade = qGray(image.pixel(image.width() / 2, image.height() / 2));
    // 0x80 is 128 and falls in this band, while 0x20, 0x40 and 0xC0 (32, 64 and 192) lie outside
    // it and are read back as text.
    if (shade > 100 && shade < 150) {
        return { {}, QStringLiteral("engine gave up") };
    }
    return { { QStringLiteral("shade %1").arg(shade), QStringLiteral("end") }, {} };
}

// Gives each test its own temporary folder, which QTemporaryDir deletes with its contents when the
// test ends.
class Extraction : public ::testing::Test
{
protected:
    QString write(const QString& name, const QByteArray& bytes)
    {
        const QString path = dir.filePath(name);
        // The QFile is local, so its destructor flushes and closes the file before the caller goes
        // on to read it.
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return path;
    }

    QTemporaryDir dir;
};

TEST_F(Extraction, PagesKeepTheirOrderAndAFailedRecognitionLosesOnlyItsPage)
{
    const QString path
        = write(QStringLiteral("mixed.pdf"), pdfOf({ QByteArray("Alpha"), 0x40, 0x80, 0xC0, QByteArray("Omega") }));
    // Both modes must give the same text, so pages finished out of order still have to be joined
    // in page order.
    for (const bool parallel : { false, true }) {
        QList<QSize> sizes;
        std::mutex seen;
        ScriptedRecognizer recognizer([&](const QImage& image) {
            // In parallel mode the callback may run on several threads at once, and they share the
            // sizes list.
            std::lock_guard lock(seen);
            sizes.append(image.size());
            return readShade(image);
        });
        Result<QString> text = processPDFDoc(path, &recognizer, std::nullopt, parallel);
        ASSERT_TRUE(text) << text.error().message().toStdString();
        // 0x40 reads back as 64 and 0xC0 as 192, two lines each. The 0x80 page fails and adds
        // nothing, not even a blank line, and the call as a whole still succeeds.
        EXPECT_EQ(*text, QStringLiteral("Alpha\nshade 64\nend\nshade 192\nend\nOmega\n")) << "parallel " << parallel;
        // Three calls for five pages: the two with a text layer skip recognition, and the failed
        // page is not tried again.
        EXPECT_EQ(recognizer.calls(), 3);
        // Recognition reads pages drawn at 300 dots per inch: 2 inches make 600 pixels.
        EXPECT_EQ(sizes, QList<QSize>(3, QSize(600, 600)));
    }
}

TEST_F(Extraction, AScannedPageIsReadByTesseract)
{
    TesseractRecognizer tesseract;
    ASSERT_TRUE(tesseract.isAvailable());
    Result<QString> text = processPDFDoc(fixture(QStringLiteral("scanned.pdf")), &tesseract);
    ASSERT_TRUE(text);
    // Looks for a phrase instead of the whole text, as the exact output of real recognition can
    // vary.
    EXPECT_TRUE(text->contains(QStringLiteral("Scanned Invoice"))) << text->toStdString();
    EXPECT_TRUE(text->endsWith(u'\n'));
}

TEST_F(Extraction, PageDrawingRefusesPagesOutsideTheDocument)
{
    const QString path = write(QStringLiteral("one.pdf"), pdfOf({ QByteArray("Alone") }));
    // At 72 dots per inch a point is one pixel, so the 144-point page gives 144 pixels. Pages
    // count from zero, which puts page 1 outside this one-page document.
    EXPECT_EQ(drawPageToImage(path, 0, 72).size(), QSize(144, 144));
    EXPECT_TRUE(drawPageToImage(path, 1).isNull());
    EXPECT_TRUE(drawPageToImage(path, -1).isNull());
    EXPECT_TRUE(drawPageToImage(dir.filePath(QStringLiteral("none.pdf")), 0).isNull());
}

TEST_F(Extraction, LockedPdfsAskForTheirPasswordOnce)
{
    struct Case
    {
        const char* name;
        int button;
        const char* password;
        bool hasText;
        int errorBanners;
    };
    // Button 0 submits the password and button 1 cancels. A wrong password shows an error banner,
    // while cancelling just records the failure.
    const std::vector<Case> cases {
        { "right password", 0, "secret", true, 0 },
        { "wrong password", 0, "guess", false, 1 },
        { "cancelled", 1, "", false, 0 },
    };
    const QString locked = fixture(QStringLiteral("locked.pdf"));
    const QString broken = write(QStringLiteral("broken.pdf"), "not a pdf");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each case, so the question and banner counts start from zero.
        ScriptedAlertService alerts;
        alerts.setNextAnswer(c.button, QString::fromUtf8(c.password));
        const ExtractedTexts result = awaitResult(processPDFs({ locked, broken }, nullptr, &alerts));
        // One question for the batch: a wrong password is not asked for again, and the broken file
        // does not prompt at all.
        EXPECT_EQ(alerts.questions().size(), 1);
        EXPECT_EQ(result.texts.contains(locked), c.hasText);
        EXPECT_EQ(result.failures.contains(locked), !c.hasText);
        EXPECT_TRUE(result.failures.contains(broken));
        EXPECT_EQ(alerts.banners().size(), c.errorBanners);
        if (c.hasText) {
            EXPECT_FALSE(result.texts.value(locked).trimmed().isEmpty());
        }
    }
    // This call takes no alert service, so a locked file goes straight to failures.
    const ExtractedTexts unasked = awaitResult(processPDFsBUG({ locked }, nullptr));
    EXPECT_TRUE(unasked.texts.isEmpty());
    EXPECT_TRUE(unasked.failures.contains(locked));
}

TEST_F(Extraction, ImagesGiveTheirLinesOrAReason)
{
    // PNG is lossless, so the shades survive saving: 0x20 reads back as 32, and 0x80 makes
    // readShade report an error.
    QImage dark(40, 40, QImage::Format_Grayscale8);
    dark.fill(0x20);
    QImage middle(40, 40, QImage::Format_Grayscale8);
    middle.fill(0x80);
    const QString good = dir.filePath(QStringLiteral("good.png"));
    const QString failing = dir.filePath(QStringLiteral("failing.png"));
    ASSERT_TRUE(dark.save(good));
    ASSERT_TRUE(middle.save(failing));
    const QString notImage = write(QStringLiteral("note.png"), "plain words");
    ScriptedRecognizer recognizer(readShade);
    const ExtractedTexts result = awaitResult(processImages({ good, failing, notImage }, &recognizer));
    // Comparing the whole map also proves that the two other files left no text behind.
    EXPECT_EQ(result.texts, (QMap<QString, QString> { { good, QStringLiteral("shade 32\nend\n") } }));
    EXPECT_EQ(result.failures.keys(), (QStringList { failing, notImage }));
}

// Returns void because the ASSERT macros need it. A failed one leaves this helper but does not
// stop the calling test.
void makeZip(const QString& path, const std::vector<std::pair<const char*, QByteArray>>& entries)
{
    int error = 0;
    zip_t* zip = zip_open(path.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    for (const auto& [name, bytes] : entries) {
        // The last argument, 0, leaves the buffer with the caller. libzip reads it when the
        // archive is closed, so the entries must live until zip_close returns; binding them by
        // reference avoids pointing into a copy.
        zip_source_t* source = zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0);
        ASSERT_GE(zip_file_add(zip, name, source, ZIP_FL_ENC_UTF_8), 0);
    }
    ASSERT_EQ(zip_close(zip), 0);
}

TEST_F(Extraction, BooksAreReadOnlyFromInsideTheArchive)
{
    const QByteArray container = R"(<?xml version="1.0"?><container><rootfiles>
        <rootfile full-path="OEBPS/book.opf"/></rootfiles></container>)";
    // Links are resolved from the package's folder, OEBPS: "text/one.xhtml" becomes
    // OEBPS/text/one.xhtml, and "../../outside.xhtml" climbs above the archive's root. The spine
    // puts an unknown id and that outside link between the two chapters, so the second is reached
    // only if both are passed over.
    const QByteArray package = R"(<?xml version="1.0"?><package><manifest>
        <item id="one" href="text/one.xhtml"/><item id="up" href="../shared/two.xhtml"/>
        <item id="out" href="../../outside.xhtml"/></manifest>
        <spine><itemref idref="one"/><itemref idref="missing"/><itemref idref="out"/><itemref idref="up"/></spine></package>)";
    const QString book = dir.filePath(QStringLiteral("book.epub"));
    makeZip(book,
        { { "META-INF/container.xml", container }, { "OEBPS/book.opf", package },
            { "OEBPS/text/one.xhtml", "<html><body><p>First chapter.</p></body></html>" },
            { "shared/two.xhtml", "<html><body><p>Second chapter.</p></body></html>" } });
    const QString broken = write(QStringLiteral("broken.epub"), "no archive");
    const ExtractedTexts result = awaitResult(processEpubs({ book, broken }));
    ASSERT_TRUE(result.texts.contains(book));
    const QString text = result.texts.value(book);
    EXPECT_TRUE(text.contains(QStringLiteral("First chapter.")));
    // "../shared" leads from the package's folder to the archive's root, which is still the book.
    EXPECT_GT(text.indexOf(QStringLiteral("Second chapter.")), text.indexOf(QStringLiteral("First chapter.")));
    EXPECT_TRUE(result.failures.contains(broken));
}

/// Every file decodes to a second of silence; the recogniser answers by the file's name.
class NamedDecoder : public AudioDecoder
{
public:
    Result<std::vector<float>> decodeMono16k(const QString& path, const CancelToken&) override
    {
        // NamedRecognizer answers for the path stored last, so a file must be recognised before
        // the next one is decoded.
        lastPath = path;
        return std::vector<float>(16000, 0.0f);
    }
    QString lastPath;
};

// Ignores the samples and reads the decoder's last path instead. It keeps a reference, so the
// decoder must outlive it.
class NamedRecognizer : public SpeechRecognizer
{
public:
    explicit NamedRecognizer(const NamedDecoder& decoder)
        : m_decoder(decoder)
    { }
    bool isAvailable() const override { return true; }
    QStringList languages() const override { return { QStringLiteral("en") }; }
    Result<QString> recognize(std::span<const float>, const QString&, const CancelToken&) override
    {
        if (m_decoder.lastPath.endsWith(u"bad.wav")) {
            return AppError(QStringLiteral("test"), 1, QStringLiteral("Transcription failed"));
        }
        // The section after the last slash is the bare file name, so a path ending in "/good.wav"
        // gives "heard good.wav".
        return QString(QStringLiteral("heard ") + m_decoder.lastPath.section(u'/', -1));
    }

private:
    const NamedDecoder& m_decoder;
};

TEST_F(Extraction, AFailedTranscriptionIsAFailureNotText)
{
    // The transcriber and the recogniser must share this one decoder, or the recogniser would not
    // see the paths being decoded.
    auto decoder = std::make_shared<NamedDecoder>();
    FileTranscriber transcriber(decoder, std::make_shared<NamedRecognizer>(*decoder), std::make_shared<SerialLane>(),
        [] { return std::optional<AppError>(); });
    const QString good = dir.filePath(QStringLiteral("good.wav"));
    const QString bad = dir.filePath(QStringLiteral("bad.wav"));
    const ExtractedTexts result = awaitResult(processAudios({ good, bad }, transcriber));
    // The whole map is compared, so an error message stored as the text of bad.wav would fail
    // here.
    EXPECT_EQ(result.texts, (QMap<QString, QString> { { good, QStringLiteral("heard good.wav") } }));
    EXPECT_EQ(result.failures.keys(), QStringList { bad });
}

} // namespace
} // namespace corvane
