#include "integrations/notion/NotionBlocks.h"

namespace corvane::notionblocks {

namespace {
std::string typeOf(const Json& block)
{
    return block.is_object() ? block.value("type", std::string()) : std::string();
}

Json bodyOf(const Json& block)
{
    const std::string type = typeOf(block);
    if (type.empty() || !block.contains(type) || !block[type].is_object()) {
        return Json::object();
    }
    return block[type];
}

QString stringField(const Json& object, const char* name)
{
    if (object.is_object() && object.contains(name) && object[name].is_string()) {
        return fromStd(object[name].get<std::string>());
    }
    return {};
}

QString richOf(const Json& body)
{
    return plainText(body.value("rich_text", Json::array()));
}
} // namespace

QString plainText(const Json& richText)
{
    QString text;
    if (!richText.is_array()) {
        return text;
    }
    for (const Json& piece : richText) {
        text += stringField(piece, "plain_text");
    }
    return text;
}

bool isTable(const Json& block)
{
    return typeOf(block) == "table";
}

QString blockPiece(const Json& block)
{
    const std::string type = typeOf(block);
    const Json body = bodyOf(block);
    const QString nl = QStringLiteral("\n");
    if (type == "paragraph") {
        return nl + richOf(body);
    }
    if (type == "heading_1") {
        return QStringLiteral("\n# ") + richOf(body);
    }
    if (type == "heading_2") {
        return QStringLiteral("\n## ") + richOf(body);
    }
    if (type == "heading_3") {
        return QStringLiteral("\n### ") + richOf(body);
    }
    if (type == "bulleted_list_item") {
        return QStringLiteral("\n - ") + richOf(body);
    }
    if (type == "numbered_list_item") {
        return QStringLiteral("\n 1. ") + richOf(body);
    }
    if (type == "to_do") {
        const bool checked = body.value("checked", false) == true;
        return QStringLiteral("\nTODO list - ") + richOf(body) + QStringLiteral(" - ")
            + (checked ? QStringLiteral("checked") : QStringLiteral("not checked"));
    }
    if (type == "code") {
        QString language = stringField(body, "language");
        if (language.isEmpty()) {
            language = QStringLiteral("unknown");
        }
        return QStringLiteral("\n ```") + language + nl + richOf(body) + QStringLiteral("\n``` ");
    }
    if (type == "child_page") {
        return QStringLiteral("\nChild Page: ") + stringField(body, "title");
    }
    if (type == "child_database") {
        return QStringLiteral("\nChild Database: ") + stringField(body, "title");
    }
    if (type == "embed") {
        return QStringLiteral("\nEmbed: ") + stringField(body, "url");
    }
    if (type == "callout") {
        return QStringLiteral("\nCallout: ") + richOf(body);
    }
    if (type == "quote") {
        return QStringLiteral("\n> ") + richOf(body);
    }
    if (type == "bookmark") {
        return QStringLiteral("\nBookmark: ") + stringField(body, "url");
    }
    if (type == "equation") {
        return QStringLiteral("\nEquation: ") + stringField(body, "expression");
    }
    if (type == "table_of_contents") {
        return QStringLiteral("\nTable of Contents");
    }
    if (type == "link_to_page") {
        const QString kind = stringField(body, "type");
        if (kind == u"page_id") {
            return QStringLiteral("\nLink to Page: ") + stringField(body, "page_id");
        }
        if (kind == u"database_id") {
            return QStringLiteral("\nLink to Database: ") + stringField(body, "database_id");
        }
        return QStringLiteral("\nUnknown Link");
    }
    if (type == "synced_block") {
        const Json from = body.value("synced_from", Json());
        if (from.is_object()) {
            return QStringLiteral("\nSynced Block (Reference to ") + stringField(from, "block_id") + u')';
        }
        return QStringLiteral("\nSynced Block (Original)");
    }
    if (type == "template") {
        return QStringLiteral("\nTemplate: ") + richOf(body);
    }
    if (type == "table") {
        return {};
    }
    return nl;
}

QString tableText(const QList<Json>& rows)
{
    QString text;
    for (const Json& row : rows) {
        if (typeOf(row) != "table_row") {
            continue;
        }
        QStringList cells;
        for (const Json& cell : bodyOf(row).value("cells", Json::array())) {
            cells.append(plainText(cell));
        }
        text += cells.join(QStringLiteral(" | ")) + u'\n';
    }
    return text;
}

} // namespace corvane::notionblocks
