/*
 * Turns a model's answer into a .pptx file, and builds the prompt that asks for such an answer.
 * createPresentation runs the whole path: decodeSlides parses the answer, writePptx cleans each
 * slide through validateSlide, builds the XML parts as strings and packs them with libzip. The
 * parts refer to one another by file name, relationship id and placeholder index, so a change to
 * one of these has to be made in each part that uses it. The archive is written under a temporary
 * name and renamed once it is complete.
 */
#include "ai/engine/Presentation.h"

#include "foundation/DebugLog.h"
#include "foundation/StrictJson.h"
#include "foundation/UsageLog.h"
#include "text/ModelReplyText.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <zip.h>

#include <memory>

namespace corvane::presentation {

namespace {

AppError failure(PresentationError code, QString message)
{
    return AppError(errorDomain, code, std::move(message));
}

// A member under either spelling the models use.
const Json* member(const Json& object, const char* lower, const char* upper)
{
    // The lower-case spelling wins when both are present. The pointer returned refers into
    // `object` and is valid only as long as that lives.
    for (const char* key : { lower, upper }) {
        const auto found = object.find(key);
        if (found != object.end()) {
            return &*found;
        }
    }
    return nullptr;
}

// A missing member and one of another type, null included, give the same error, which names the
// lower-case spelling.
Result<QString> stringMember(const Json& object, const char* lower, const char* upper)
{
    const Json* value = member(object, lower, upper);
    if (!value || !value->is_string()) {
        return failure(Decode, QStringLiteral("Expected a string for \"%1\"").arg(QLatin1String(lower)));
    }
    return fromStd(value->get<std::string>());
}

// Text from the model lands between XML tags, where a bare ampersand or angle bracket would make
// the part unreadable; "R&D" becomes "R&amp;D".
QString xmlText(const QString& text)
{
    QString escaped = text.toHtmlEscaped();
    return escaped;
}

// Where a shape sits on the 16:9 slide, in EMU. Every placeholder carries its frame itself as well
// as inheriting it from the layout: readers that do not follow the inheritance (LibreOffice among
// them) otherwise draw the text in a frame of no size, and the slide shows blank.
struct Frame
{
    // Offset of the top left corner from the slide's own corner.
    qint64 x;
    qint64 y;
    // Width and height, not the opposite corner.
    qint64 cx;
    qint64 cy;
};

// The frames fit the 12192000 by 6858000 slide that writePptx declares. The title ends at 838200 +
// 10515600 = 11353800, which leaves the same 838200 on the right as on the left. Its lower edge is
// at 365125 + 1325563 = 1690688, above the body's start at 1825625.
constexpr Frame titleFrame { 838200, 365125, 10515600, 1325563 };
constexpr Frame bodyFrame { 838200, 1825625, 10515600, 4351338 };
// The cover frames are centred too, with 1524000 on either side. The title ends at 3509963 and the
// subtitle starts at 3602038, so they do not overlap.
constexpr Frame coverTitleFrame { 1524000, 1122363, 9144000, 2387600 };
constexpr Frame coverSubtitleFrame { 1524000, 3602038, 9144000, 1655762 };

QString xfrm(const Frame& frame)
{
    return QStringLiteral("<a:xfrm><a:off x=\"%1\" y=\"%2\"/><a:ext cx=\"%3\" cy=\"%4\"/></a:xfrm>")
        .arg(frame.x)
        .arg(frame.y)
        .arg(frame.cx)
        .arg(frame.cy);
}

// Both values produce explicit markup, because the inherited body style already has a bullet.
enum class Marker
{
    none,
    bullet,
};

QString paragraph(const QString& text, Marker marker = Marker::none)
{
    // A left margin of 342900 with an equal negative indent makes a hanging bullet: the sign sits
    // at 0 and the wrapped lines align at 342900. The plain case has to switch the bullet off and
    // reset both values, or the paragraph would take them from textStyles.
    const QString properties = marker == Marker::bullet
        ? QStringLiteral("<a:pPr marL=\"342900\" indent=\"-342900\"><a:buFont typeface=\"Arial\"/>"
                         "<a:buChar char=\"&#8226;\"/></a:pPr>")
        : QStringLiteral("<a:pPr marL=\"0\" indent=\"0\"><a:buNone/></a:pPr>");
    // Both values go into one arg call, which replaces the markers in a single pass. With chained
    // calls a "%2" inside the model's text would be taken for a marker.
    return QStringLiteral("<a:p>%1<a:r><a:rPr lang=\"en-US\" dirty=\"0\"/><a:t>%2</a:t></a:r></a:p>")
        .arg(properties, xmlText(text));
}

// A placeholder of the slide, its master or a layout: `kind` is "ctrTitle", "title", "subTitle" or
// "body"; the text ones beyond the title take index 1, which ties them to the layout's own.
QString shape(int id, const QString& kind, const Frame& frame, const QString& paragraphs)
{
    // Decides the placeholder's index and the shape's display name; the vertical anchor depends on
    // "body" alone, so a subtitle is centred like a title.
    const bool titleKind = kind == QLatin1String("title") || kind == QLatin1String("ctrTitle");
    const QString placeholder = titleKind ? QStringLiteral("<p:ph type=\"%1\"/>").arg(kind)
                                          : QStringLiteral("<p:ph type=\"%1\" idx=\"1\"/>").arg(kind);
    // The number is filled in first and replaces both uses of %1, giving names such as "Title 2".
    // The rest goes in as one call, so percent signs in the paragraphs stay as they are. A text
    // body must hold at least one paragraph, so the empty placeholders of the master and the
    // layouts get an empty one.
    return QStringLiteral("<p:sp><p:nvSpPr><p:cNvPr id=\"%1\" name=\"%2 %1\"/><p:cNvSpPr><a:spLocks "
                          "noGrp=\"1\"/></p:cNvSpPr><p:nvPr>%3</p:nvPr></p:nvSpPr>"
                          "<p:spPr>%4</p:spPr><p:txBody><a:bodyPr%5/><a:lstStyle/>%6</p:txBody></p:sp>")
        .arg(id)
        .arg(titleKind ? QStringLiteral("Title") : QStringLiteral("Text"), placeholder, xfrm(frame),
            kind == QLatin1String("body") ? QString() : QStringLiteral(" anchor=\"ctr\""),
            paragraphs.isEmpty() ? QStringLiteral("<a:p/>") : paragraphs);
}

const char* const namespaces = "xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" "
                               "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\" "
                               "xmlns:p=\"http://schemas.openxmlformats.org/presentationml/2006/main\"";

// The head of the group that a shape tree begins with. It takes id 1, which is why the shapes on
// each page are numbered from 2.
const QString& groupHead()
{
    static const QString head = QStringLiteral("<p:nvGrpSpPr><p:cNvPr id=\"1\" name=\"\"/><p:cNvGrpSpPr/><p:nvPr/>"
                                               "</p:nvGrpSpPr><p:grpSpPr/>");
    return head;
}

// The first slide is the cover (the working title, centred); the others a title over their text,
// as a bullet list or as paragraphs.
QString slideXml(const QString& title, const QString& body, bool cover, bool bullets)
{
    QString shapes;
    if (cover) {
        shapes = shape(2, QStringLiteral("ctrTitle"), coverTitleFrame, paragraph(title));
        // With no body the subtitle is left out altogether, so no empty placeholder remains on the
        // cover.
        if (!body.isEmpty()) {
            shapes += shape(3, QStringLiteral("subTitle"), coverSubtitleFrame, paragraph(body));
        }
    } else {
        shapes = shape(2, QStringLiteral("title"), titleFrame, paragraph(title));
        QString lines;
        // Each line that is not blank becomes its own paragraph: "Wind", an empty line and " Rain"
        // give two paragraphs, "Wind" and "Rain". A body with no such line still yields a shape,
        // holding one empty paragraph.
        for (const QString& line : body.split(u'\n')) {
            if (!line.trimmed().isEmpty()) {
                lines += paragraph(line.trimmed(), bullets ? Marker::bullet : Marker::none);
            }
        }
        shapes += shape(3, QStringLiteral("body"), bodyFrame, lines);
    }
    // The title and body text are already inside `shapes`, so the three values are filled in with
    // a single call here as well.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><p:sld %1><p:cSld><p:spTree>"
                          "%2%3</p:spTree></p:cSld><p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sld>")
        .arg(QLatin1String(namespaces), groupHead(), shapes);
}

// Left open on purpose: writePptx appends one entry per slide and then the closing tag. A part
// without an entry of its own falls back to the default for its extension, so a new kind of part
// needs its type declared here or there.
const char* const contentTypesHead
    = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
      "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
      "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
      "<Default Extension=\"xml\" ContentType=\"application/xml\"/>"
      "<Override PartName=\"/ppt/presentation.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.presentation.main+xml\"/>"
      "<Override PartName=\"/ppt/slideMasters/slideMaster1.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideMaster+xml\"/>"
      "<Override PartName=\"/ppt/slideLayouts/slideLayout1.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml\"/>"
      "<Override PartName=\"/ppt/slideLayouts/slideLayout2.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slideLayout+xml\"/>"
      "<Override PartName=\"/ppt/theme/theme1.xml\" "
      "ContentType=\"application/vnd.openxmlformats-officedocument.theme+xml\"/>";

// The entry point of the package: a reader starts at this part and follows it to
// ppt/presentation.xml.
const char* const packageRels
    = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
      "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
      "<Relationship Id=\"rId1\" "
      "Type=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships/officeDocument\" "
      "Target=\"ppt/presentation.xml\"/></Relationships>";

// Also unclosed; whoever uses it adds the relationships and the closing tag.
const char* const relsHead = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
                             "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
const char* const relType = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";

// `type` is only the last word of the type address, such as "slide". The target is resolved from
// the folder of the part that owns the relationship, hence "slides/slide1.xml" from the
// presentation but "../slideLayouts/slideLayout1.xml" from a slide. Ids need to be unique only
// within one such part, so rId1 can occur in many.
QString relationship(const QString& id, const char* type, const QString& target)
{
    return QStringLiteral("<Relationship Id=\"%1\" Type=\"%2%3\" Target=\"%4\"/>")
        .arg(id, QLatin1String(relType), QLatin1String(type), target);
}

// The text styles every slide inherits: a large title, body text with bullets at its first level.
QString textStyles()
{
    // A pattern filled three times below. The size is in hundredths of a point, so 4000 is 40
    // points, and "mj" or "mn" picks the theme's heading or body font.
    const QString run = QStringLiteral("<a:defRPr sz=\"%1\" kern=\"1200\"><a:solidFill><a:schemeClr val=\"tx1\"/>"
                                       "</a:solidFill><a:latin typeface=\"+%2-lt\"/></a:defRPr>");
    // The bullet and its hanging indent are set here for all body text. Changing them means
    // changing paragraph as well, which repeats them for lists and cancels them for plain text.
    return QStringLiteral("<p:txStyles><p:titleStyle><a:lvl1pPr algn=\"l\">%1</a:lvl1pPr></p:titleStyle>"
                          "<p:bodyStyle><a:lvl1pPr marL=\"342900\" indent=\"-342900\"><a:spcBef><a:spcPts val=\"600\"/>"
                          "</a:spcBef><a:buFont typeface=\"Arial\"/><a:buChar char=\"&#8226;\"/>%2</a:lvl1pPr>"
                          "</p:bodyStyle><p:otherStyle><a:lvl1pPr>%3</a:lvl1pPr></p:otherStyle></p:txStyles>")
        .arg(run.arg(4000).arg(QLatin1String("mj")), run.arg(2400).arg(QLatin1String("mn")),
            run.arg(1800).arg(QLatin1String("mn")));
}

QString masterXml()
{
    // Only the frames matter here, so both shapes are made without text.
    const QString placeholders
        = shape(2, QStringLiteral("title"), titleFrame, {}) + shape(3, QStringLiteral("body"), bodyFrame, {});
    // The colour map ties names such as "tx1" to entries of the theme, so each target needs its
    // colour in themeXml. The relationship ids of the two layouts must match those writePptx gives
    // the master, and the layout ids must differ from the master's own id, 2147483648.
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><p:sldMaster %1><p:cSld>"
                          "<p:bg><p:bgRef idx=\"1001\"><a:schemeClr val=\"bg1\"/></p:bgRef></p:bg>"
                          "<p:spTree>%2%3</p:spTree></p:cSld><p:clrMap bg1=\"lt1\" tx1=\"dk1\" bg2=\"lt2\" tx2=\"dk2\" "
                          "accent1=\"accent1\" accent2=\"accent2\" accent3=\"accent3\" accent4=\"accent4\" "
                          "accent5=\"accent5\" accent6=\"accent6\" hlink=\"hlink\" folHlink=\"folHlink\"/>"
                          "<p:sldLayoutIdLst><p:sldLayoutId id=\"2147483649\" r:id=\"rId1\"/>"
                          "<p:sldLayoutId id=\"2147483650\" r:id=\"rId2\"/></p:sldLayoutIdLst>%4"
                          "</p:sldMaster>")
        .arg(QLatin1String(namespaces), groupHead(), placeholders, textStyles());
}

// Layout 1 holds a title over its text, layout 2 the cover.
QString layoutXml(bool cover)
{
    // These kinds and frames have to match what slideXml writes, since a slide's placeholder finds
    // its layout counterpart by kind and index.
    const QString placeholders = cover
        ? shape(2, QStringLiteral("ctrTitle"), coverTitleFrame, {})
            + shape(3, QStringLiteral("subTitle"), coverSubtitleFrame, {})
        : shape(2, QStringLiteral("title"), titleFrame, {}) + shape(3, QStringLiteral("body"), bodyFrame, {});
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><p:sldLayout %1 type=\"%2\" "
                          "preserve=\"1\"><p:cSld name=\"%3\"><p:spTree>%4%5</p:spTree></p:cSld>"
                          "<p:clrMapOvr><a:masterClrMapping/></p:clrMapOvr></p:sldLayout>")
        .arg(QLatin1String(namespaces), cover ? QStringLiteral("title") : QStringLiteral("obj"),
            cover ? QStringLiteral("Title Slide") : QStringLiteral("Title and Content"), groupHead(), placeholders);
}

QString themeXml()
{
    QString colours;
    // A theme's colour scheme consists of exactly these twelve slots in this order; the values can
    // be changed freely, the names cannot.
    const std::pair<const char*, const char*> scheme[]
        = { { "dk1", "000000" }, { "lt1", "FFFFFF" }, { "dk2", "1F2937" }, { "lt2", "F3F4F6" }, { "accent1", "4F46E5" },
              { "accent2", "0EA5E9" }, { "accent3", "10B981" }, { "accent4", "F59E0B" }, { "accent5", "EF4444" },
              { "accent6", "8B5CF6" }, { "hlink", "2563EB" }, { "folHlink", "7C3AED" } };
    for (const auto& [name, rgb] : scheme) {
        // The slot name is both the opening and the closing tag, so its marker appears twice.
        colours += QStringLiteral("<a:%1><a:srgbClr val=\"%2\"/></a:%1>").arg(QLatin1String(name), QLatin1String(rgb));
    }
    // "phClr" stands for whichever colour the shape using the style supplies.
    const QString fill = QStringLiteral("<a:solidFill><a:schemeClr val=\"phClr\"/></a:solidFill>");
    // The width is in EMU, 12700 to the point, so 9525 is three quarters of a point.
    const QString line = QStringLiteral("<a:ln w=\"9525\">%1</a:ln>").arg(fill);
    // The format requires at least three entries in each style list, which is why one fill, one
    // line and one empty effect are repeated. The master's background reference 1001 points to the
    // first background fill.
    return QStringLiteral(
        "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>"
        "<a:theme xmlns:a=\"http://schemas.openxmlformats.org/drawingml/2006/main\" name=\"Corvane\"><a:themeElements>"
        "<a:clrScheme name=\"Corvane\">%1</a:clrScheme><a:fontScheme name=\"Corvane\"><a:majorFont>"
        "<a:latin typeface=\"Liberation Sans\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:majorFont><a:minorFont>"
        "<a:latin typeface=\"Liberation Sans\"/><a:ea typeface=\"\"/><a:cs typeface=\"\"/></a:minorFont>"
        "</a:fontScheme><a:fmtScheme name=\"Corvane\"><a:fillStyleLst>%2%2%2</a:fillStyleLst>"
        "<a:lnStyleLst>%3%3%3</a:lnStyleLst><a:effectStyleLst><a:effectStyle><a:effectLst/></a:effectStyle>"
        "<a:effectStyle><a:effectLst/></a:effectStyle><a:effectStyle><a:effectLst/></a:effectStyle>"
        "</a:effectStyleLst><a:bgFillStyleLst>%2%2%2</a:bgFillStyleLst></a:fmtScheme></a:themeElements></a:theme>")
        .arg(colours, fill, line);
}

// Lets the unique_ptr in writePptx drop an unfinished archive on an early return, without writing
// it.
struct ZipDiscard
{
    void operator()(zip_t* z) const { zip_discard(z); }
};

// Ownership moves in steps: the copy belongs to this function until the source exists, then to the
// source, and the source belongs to the archive once it has been added. Each failure frees just
// what has not been passed on.
Result<void> addPart(zip_t* zip, const QString& name, const QByteArray& data)
{
    // libzip copies the bytes only at close: the buffer is handed over and freed by it.
    void* copy = malloc(size_t(data.size()));
    if (!copy) {
        return failure(CannotWrite, QStringLiteral("Out of memory"));
    }
    memcpy(copy, data.constData(), size_t(data.size()));
    zip_source_t* source = zip_source_buffer(zip, copy, zip_uint64_t(data.size()), 1);
    if (!source) {
        // No source was made, so nothing else will free the copy.
        free(copy);
        return failure(CannotWrite, QString::fromUtf8(zip_strerror(zip)));
    }
    if (zip_file_add(zip, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE) < 0) {
        // Freeing the source releases the copy along with it; a separate free here would release
        // it twice.
        zip_source_free(source);
        return failure(CannotWrite, QString::fromUtf8(zip_strerror(zip)));
    }
    return {};
}

// The worked example the model follows: one ask, its slides written with "$$" for quotes, and the
// ask the user's title completes.
const QString& generatorTemplate()
{
    // Ends right after an opening quote, and generatorPrompt supplies the title and the closing
    // quote. The example teaches the member names that decodeSlides accepts and the types "Text"
    // and "Points" that decide on bullets. Its list bodies contain real line breaks, which
    // dollarQuotedToJson escapes when the model copies the style.
    static const QString text = QString::fromUtf8(
        R"tpl(Ask: Create a presentation content for the topic "Particulate Matter Air Pollution and  Health Risks".
Output:[{$$Title$$: $$What is Particulate Matter?$$,$$Body$$: $$Particulate matter (PM) describes a wide variety of airborne materials. PM pollution consists of materials (including dust, smoke, and soot), that are directly emitted into the air or result from transforming gaseous pollutants.$$,$$Type$$: $$Text$$},{$$Title$$: $$How is PM Regulated?$$,$$Body$$: $$PM is one of the six EPA “criteria pollutants” that have been determined to be harmful to public health and the environment. The other five are ozone, sulfur dioxide, nitrogen dioxide, carbon monoxide, and lead.$$,$$Type$$: $$Text$$},{$$Title$$: $$Determinants of PM Concentration$$,$$Body$$: $$Weather patterns
Wind
Stability (vertical movement of air)
Turbulence
Precipitation
Topography
Smokestack height and temperature of gases$$,$$Type$$: $$Points$$},{$$Title$$: $$Where Does PM Originate?$$,$$Body$$: $$Sources may emit PM directly into the environment or emit precursors such as sulfur dioxide (SO2), nitrogen dioxide (NO2), and volatile organic compounds (VOCs), which are transformed through atmospheric chemistry to form PM.$$,$$Type$$: $$Text$$},{$$Title$$: $$The Role of Inversions$$,$$Body$$: $$Temperature inversions trap pollutants close to the ground.  These inversions involve layers of hot air sitting above cooler air near ground level.  When particles accumulate in the air layer, they are unable to rise into the atmosphere where winds will disperse them.$$,$$Type$$: $$Text$$},{$$Title$$: $$What Adverse Health Effects Have Been Linked to PM?$$,$$Body$$: $$Premature death
Lung cancer
Exacerbation of COPD
Development of chronic lung disease
Heart attacks
Hospital admissions and ER visits for heart and lung disease
Respiratory symptoms and medication use in people with chronic lung disease and asthma
Decreased lung function
Pre-term birth
Low birth weight$$,$$Type$$: $$Points$$},{$$Title$$: $$Types of Air Pollution and Health Studies$$,$$Body$$: $$Ecologic study – Examines the association between exposure rates and disease rates in a group over time.
Time-series study –  Analyzes a series of data points that results from repeated measurements over time.
Cohort study – The health status of individuals in a cohort.$$,$$Type$$: $$Points$$},{$$Title$$: $$The Evolution of Air Pollution Research Methods - Early Studies$$,$$Body$$: $$Early studies of air pollution concentrated on the severe episodes described earlier.  These episodes demonstrated a clear link between increased levels of ambient pollution and adverse health outcomes.$$,$$Type$$: $$Text$$},{$$Title$$: $$Air Pollution Research: Setting the Future Agenda$$,$$Body$$: $$I. Immediate Priorities  and a Long-Range Research Portfolio
II. Evaluating Research Progress and Updating the Portfolio
III. Early Research Progress
IV. Continuing Research Progress$$,$$Type$$: $$Points$$},{$$Title$$: $$Any questions?$$,$$Body$$: $$Feel free to ask your questions.$$,$$Type$$: $$Text$$}]
Ask: Create a presentation content for the topic ")tpl");
    return text;
}

// The slides as the template teaches them, "$$" standing for a quote, made into JSON: inside a
// "$$" string the characters JSON must escape (quotes, backslashes, line breaks) are escaped.
QString dollarQuotedToJson(const QString& text)
{
    // Walks the text once, keeping track of whether it is inside a string. For example $$Title$$:
    // $$Say "hi"$$ becomes "Title": "Say \"hi\"".
    QString json;
    json.reserve(text.size() + 64);
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Only a pair counts as a quote, and both characters are consumed. A single sign, as in
        // "costs $5", is copied like any other character.
        if (c == u'$' && i + 1 < text.size() && text.at(i + 1) == u'$') {
            json += u'"';
            inString = !inString;
            ++i;
        } else if (!inString) {
            // Outside strings the text is already JSON structure, and escaping its line breaks
            // would damage it.
            json += c;
        } else if (c == u'"' || c == u'\\') {
            json += u'\\';
            json += c;
        } else if (c == u'\n') {
            json += QStringLiteral("\\n");
        } else if (c == u'\r') {
            json += QStringLiteral("\\r");
        } else if (c == u'\t') {
            json += QStringLiteral("\\t");
        } else {
            json += c;
        }
    }
    return json;
}

} // namespace

// All or nothing: one item without a usable title, type or body fails the whole answer. An empty
// array is no error at this level; createPresentation reports it.
Result<QList<Slide>> decodeSlides(const QString& modelAnswer)
{
    // An answer without the marker is taken as ordinary JSON and left alone, since the conversion
    // would treat its quotes as plain characters. The conversion has to come before parsing.
    const QString json = modelAnswer.contains(QLatin1String("$$")) ? dollarQuotedToJson(modelAnswer) : modelAnswer;
    Result<Json> parsed = parseJson(cleanupJSONResult(json));
    if (!parsed) {
        return failure(Decode, parsed.error().message());
    }
    if (!parsed.value().is_array()) {
        return failure(Decode, QStringLiteral("Expected an array of slides"));
    }
    QList<Slide> slides;
    for (const Json& item : parsed.value()) {
        if (!item.is_object()) {
            return failure(Decode, QStringLiteral("Expected a slide object"));
        }
        Slide slide;
        Result<QString> title = stringMember(item, "title", "Title");
        Result<QString> type = stringMember(item, "type", "Type");
        if (!title || !type) {
            // When both are bad, the title's error is the one reported.
            return title ? type.error() : title.error();
        }
        slide.title = title.value();
        slide.type = type.value();
        const Json* body = member(item, "body", "Body");
        // The body may be one string or a list of strings. A list is joined with line breaks,
        // which slideXml later splits again, so ["Wind", "Rain"] and "Wind\nRain" give the same
        // slide. An empty list passes the test and gives an empty body, while a missing body is an
        // error.
        if (body && body->is_string()) {
            slide.body = fromStd(body->get<std::string>());
        } else if (body && body->is_array()
            && std::all_of(body->begin(), body->end(), [](const Json& line) { return line.is_string(); })) {
            QStringList lines;
            for (const Json& line : *body) {
                lines.append(fromStd(line.get<std::string>()));
            }
            slide.body = lines.join(u'\n');
        } else {
            return failure(Decode, QStringLiteral("Expected to decode String or [String]"));
        }
        slides.append(std::move(slide));
    }
    return slides;
}

// Works on its own copy and returns the cleaned slide, or nothing when the title is blank; an
// empty body is accepted.
std::optional<Slide> validateSlide(Slide slide)
{
    slide.title = slide.title.trimmed();
    if (slide.title.isEmpty()) {
        print(QStringLiteral("Warning: Empty slide title, skipping"));
        return std::nullopt;
    }
    // Checked after trimming, so surrounding blanks do not use up the limit. The length is in
    // UTF-16 units.
    if (slide.title.size() > 100) {
        slide.title.truncate(100);
        print(QStringLiteral("Warning: Title too long, truncated to 100 chars"));
    }
    slide.body.replace(QStringLiteral("\"\""), QStringLiteral("\""));
    // A number counts as list numbering only at the start of a line and when its dot is followed
    // by a blank: "2. Rain" loses it, "3.5 percent" does not.
    static const QRegularExpression numbering(QStringLiteral("(^|\\n)[ \\t]*\\d+\\.[ \\t]+"));
    // The match includes the line break before the number, so a break is put back. "1. Wind\n2.
    // Rain" becomes "\nWind\nRain", and the trim below removes the leading break.
    slide.body.replace(numbering, QStringLiteral("\n"));
    // Only blanks go: a body that ends in a year or starts with a count keeps it.
    slide.body = slide.body.trimmed();
    return slide;
}

Result<void> writePptx(const QString& path, const QString& title, const QList<Slide>& slides)
{
    // Slides are checked before any file is touched, so an answer with nothing usable leaves the
    // disk as it was.
    QList<Slide> valid;
    for (const Slide& slide : slides) {
        if (std::optional<Slide> checked = validateSlide(slide)) {
            valid.append(*checked);
        }
    }
    if (valid.isEmpty()) {
        print(QStringLiteral("Error: No valid slides to create presentation"));
        return failure(NoSlides, QStringLiteral("No valid slides"));
    }
    // The temporary file sits beside the target, so the final rename stays within one folder, and
    // an existing presentation remains in place while the new one is being built.
    const QString temporary = path + QStringLiteral(".part");
    QFile::remove(temporary);
    int error = 0;
    std::unique_ptr<zip_t, ZipDiscard> zip(zip_open(temporary.toUtf8().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error));
    if (!zip) {
        return failure(CannotWrite, QStringLiteral("The presentation file could not be created"));
    }
    // The title slide comes first, then one per valid slide.
    QList<std::pair<QString, QString>> pages { { title.trimmed().isEmpty() ? QStringLiteral("Presentation") : title,
        {} } };
    // Runs parallel to `pages`: index 0 is the cover, and each append to one list needs an append
    // to the other.
    QList<bool> bullets { false };
    for (const Slide& slide : valid) {
        pages.append({ slide.title, slide.body });
        // Only the exact word "Text" gives plain paragraphs; "Points" and any other type give a
        // bullet list.
        bullets.append(slide.type != QStringLiteral("Text"));
    }
    QString types = QLatin1String(contentTypesHead);
    QString presentationRels = QLatin1String(relsHead);
    QString slideIds;
    presentationRels
        += relationship(QStringLiteral("rId1"), "slideMaster", QStringLiteral("slideMasters/slideMaster1.xml"));
    presentationRels += relationship(QStringLiteral("rId2"), "theme", QStringLiteral("theme/theme1.xml"));
    // A slide's only relationship is to its layout: number 2 for the cover, number 1 for the
    // others.
    auto slideRels = [](bool cover) -> QString {
        return QLatin1String(relsHead)
            + relationship(QStringLiteral("rId1"), "slideLayout",
                cover ? QStringLiteral("../slideLayouts/slideLayout2.xml")
                      : QStringLiteral("../slideLayouts/slideLayout1.xml"))
            + QStringLiteral("</Relationships>");
    };
    QList<std::pair<QString, QByteArray>> parts;
    // Each page is registered in three places besides its own part: the content types, the
    // presentation's relationships and the slide list. With three valid slides there are four
    // pages: i = 0 is slide1.xml with rId10 and id 256, i = 3 is slide4.xml with rId13 and id 259.
    for (int i = 0; i < pages.size(); ++i) {
        const QString name = QStringLiteral("slide%1.xml").arg(i + 1);
        types += QStringLiteral(
            "<Override PartName=\"/ppt/slides/%1\" "
            "ContentType=\"application/vnd.openxmlformats-officedocument.presentationml.slide+xml\"/>")
                     .arg(name);
        // Counting from 10 keeps the slides clear of rId1 and rId2, which the master and the theme
        // have taken.
        presentationRels
            += relationship(QStringLiteral("rId%1").arg(i + 10), "slide", QStringLiteral("slides/") + name);
        // 256 is the lowest slide id the format allows. The order of these entries is the order in
        // which the slides are shown.
        slideIds += QStringLiteral("<p:sldId id=\"%1\" r:id=\"rId%2\"/>").arg(256 + i).arg(i + 10);
        parts.append({ QStringLiteral("ppt/slides/") + name,
            slideXml(pages[i].first, pages[i].second, i == 0, bullets[i]).toUtf8() });
        parts.append(
            { QStringLiteral("ppt/slides/_rels/") + name + QStringLiteral(".rels"), slideRels(i == 0).toUtf8() });
    }
    types += QStringLiteral("</Types>");
    presentationRels += QStringLiteral("</Relationships>");
    // The slide size must agree with the frames at the top, which are absolute positions. Here
    // rId1 is the master registered above.
    const QString presentation
        = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?><p:presentation %1>"
                         "<p:sldMasterIdLst><p:sldMasterId id=\"2147483648\" r:id=\"rId1\"/></p:sldMasterIdLst>"
                         "<p:sldIdLst>%2</p:sldIdLst><p:sldSz cx=\"12192000\" cy=\"6858000\"/>"
                         "<p:notesSz cx=\"6858000\" cy=\"9144000\"/></p:presentation>")
              .arg(QLatin1String(namespaces), slideIds);
    parts.append({ QStringLiteral("[Content_Types].xml"), types.toUtf8() });
    parts.append({ QStringLiteral("_rels/.rels"), QByteArray(packageRels) });
    parts.append({ QStringLiteral("ppt/presentation.xml"), presentation.toUtf8() });
    parts.append({ QStringLiteral("ppt/_rels/presentation.xml.rels"), presentationRels.toUtf8() });
    parts.append({ QStringLiteral("ppt/slideMasters/slideMaster1.xml"), masterXml().toUtf8() });
    // rId1 and rId2 are the ids masterXml lists for its layouts. The theme is found through its
    // relationship type, so no XML names rId3.
    parts.append({ QStringLiteral("ppt/slideMasters/_rels/slideMaster1.xml.rels"),
        (QLatin1String(relsHead)
            + relationship(QStringLiteral("rId1"), "slideLayout", QStringLiteral("../slideLayouts/slideLayout1.xml"))
            + relationship(QStringLiteral("rId2"), "slideLayout", QStringLiteral("../slideLayouts/slideLayout2.xml"))
            + relationship(QStringLiteral("rId3"), "theme", QStringLiteral("../theme/theme1.xml"))
            + QStringLiteral("</Relationships>"))
            .toUtf8() });
    // Both layouts belong to the one master, so they share the same relationships text.
    const QString layoutRels = QLatin1String(relsHead)
        + relationship(QStringLiteral("rId1"), "slideMaster", QStringLiteral("../slideMasters/slideMaster1.xml"))
        + QStringLiteral("</Relationships>");
    for (const bool cover : { false, true }) {
        // The numbers must agree with the choice made in slideRels: 1 for content, 2 for the
        // cover.
        const QString name = QStringLiteral("slideLayout%1.xml").arg(cover ? 2 : 1);
        parts.append({ QStringLiteral("ppt/slideLayouts/") + name, layoutXml(cover).toUtf8() });
        parts.append(
            { QStringLiteral("ppt/slideLayouts/_rels/") + name + QStringLiteral(".rels"), layoutRels.toUtf8() });
    }
    parts.append({ QStringLiteral("ppt/theme/theme1.xml"), themeXml().toUtf8() });
    for (const auto& [name, data] : parts) {
        if (Result<void> added = addPart(zip.get(), name, data); !added) {
            QFile::remove(temporary);
            return added.error();
        }
    }
    // This is where libzip writes the file, so a full disk shows up here and not in addPart. After
    // a failure the handle is still valid: its message can be read, and the unique_ptr discards it
    // on return.
    if (zip_close(zip.get()) != 0) {
        QFile::remove(temporary);
        return failure(CannotWrite, QString::fromUtf8(zip_strerror(zip.get())));
    }
    // zip_close has freed the archive; only the handle is left to drop.
    static_cast<void>(zip.release());
    // QFile::rename does not replace an existing file, so the old one has to go first. This
    // happens only after the new archive has been closed successfully.
    QFile::remove(path);
    if (!QFile::rename(temporary, path)) {
        QFile::remove(temporary);
        return failure(CannotWrite, QStringLiteral("The presentation file could not be put in place"));
    }
    return {};
}

// Runs decoding and writing, and logs the outcome of each stage. The number returned is that of
// the decoded slides: the added cover is not counted, while a slide skipped for its blank title
// is.
Result<int> createPresentation(const QString& modelAnswer, const QString& title, const QString& path)
{
    Result<QList<Slide>> slides = decodeSlides(modelAnswer);
    if (!slides) {
        // The title and the answer themselves are not put in the log, just their lengths.
        trackLog(QStringLiteral("Presentation.Error.JSONDecode"),
            { { QStringLiteral("info"), slides.error().message() },
                { QStringLiteral("titleLength"), QString::number(title.size()) },
                { QStringLiteral("jsonLength"), QString::number(modelAnswer.size()) } });
        return slides.error();
    }
    // Caught before writePptx, so an empty answer gets a message of its own, distinct from slides
    // that were all rejected.
    if (slides.value().isEmpty()) {
        trackLog(QStringLiteral("Presentation.Error"),
            { { QStringLiteral("info"), QStringLiteral("Empty slides array") },
                { QStringLiteral("titleLength"), QString::number(title.size()) } });
        return failure(NoSlides, QStringLiteral("No slides were generated. Please try with different content."));
    }
    if (Result<void> written = writePptx(path, title, slides.value()); !written) {
        trackLog(QStringLiteral("Presentation.Error.Formatting"),
            { { QStringLiteral("info"), written.error().message() },
                { QStringLiteral("titleLength"), QString::number(title.size()) } });
        return written.error();
    }
    trackLog(QStringLiteral("Presentation.Saved"),
        { { QStringLiteral("titleLength"), QString::number(title.size()) },
            { QStringLiteral("slideCount"), QString::number(slides.value().size()) } });
    return int(slides.value().size());
}

// Completes the template's last ask. For the title "Bees" and the language "German" the prompt
// ends with Bees", a line break and Output (Write it in German.): while an empty language leaves
// the parentheses empty.
QString generatorPrompt(const QString& title, const QString& language)
{
    const QString instruction = language.isEmpty() ? QString() : QStringLiteral("Write it in ") + language + u'.';
    return generatorTemplate() + title + QStringLiteral("\"\nOutput (") + instruction + QStringLiteral("):");
}

} // namespace corvane::presentation
