/*
 * Reads the fields of a PDF form and writes filled copies of a template through qpdf. Listing and
 * filling both walk the form's fields by their fully qualified names, but only filling matches on
 * normalised names, so data keys and PDF fields may carry different type suffixes. qpdf reports
 * trouble by throwing; both operations catch that and hand back an error Result. Filling goes
 * through a reserved output name and a partial file, and each failure after the reservation
 * removes both.
 */
#include "workflow/tools/PdfForms.h"

#include <QFile>
#include <QFileInfo>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFAcroFormDocumentHelper.hh>
#include <qpdf/QPDFFormFieldObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

namespace corvane {

namespace pdf_forms_detail {

QString fromUtf8(const std::string& text)
{
    return QString::fromUtf8(text.data(), qsizetype(text.size()));
}

// Code 1 is a failure while listing fields, 2 one while loading, filling or writing the copy, and
// 3 an output name that could not be reserved or moved to.
AppError formsError(int code, const QString& message)
{
    return AppError(pdfFormsErrorDomain, code, message);
}

// Case and outer spaces are ignored, so " Yes " checks the box. An empty or unlisted value gives
// false, which fill() writes as /Off.
bool checksBox(const QString& value)
{
    const QString v = value.trimmed().toLower();
    return v == u"true" || v == u"yes" || v == u"on" || v == u"1" || v == u"x" || v == u"checked";
}

} // namespace pdf_forms_detail

using namespace pdf_forms_detail;

QString normalizeFieldName(const QString& name)
{
    QString out = name;
    const qsizetype options = out.indexOf(QStringLiteral(" (options:"));
    if (options >= 0) {
        out.truncate(options);
    }
    // The order matters: " Box" comes last because removing it first would leave "City Text" of
    // "City Text Box". Matching is case-sensitive. "City Text Box (options: a, b)" is first cut to
    // "City Text Box" and then becomes "City".
    for (const char16_t* suffix : { u" Text Box", u" Formatted Field", u" Check Box", u" List Box", u" Combo Box",
             u" Field", u" Input", u" Box" }) {
        out.remove(QString::fromUtf16(suffix));
    }
    return out.trimmed();
}

Result<QList<PDFFormField>> QpdfForms::fields(const QString& path) const
{
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(QFile::encodeName(path).constData());
        QPDFAcroFormDocumentHelper form(pdf);
        QList<PDFFormField> out;
        for (QPDFFormFieldObjectHelper& field : form.getFormFields()) {
            PDFFormField f;
            f.name = fromUtf8(field.getFullyQualifiedName());
            if (f.name.isEmpty()) {
                continue;
            }
            // Only a string becomes the value. A check box holds a name such as /Off, so its value
            // stays unset and its state is told by isChecked.
            if (field.getValue().isString()) {
                f.value = fromUtf8(field.getValueAsString());
            }
            // Unset options mean the field is no choice field; an empty list means a choice field
            // that offers nothing.
            if (field.isChoice()) {
                QStringList options;
                for (const std::string& choice : field.getChoices()) {
                    options.append(fromUtf8(choice));
                }
                f.options = options;
            }
            f.isCheckbox = field.isCheckbox();
            // The library declares no usable "is checked": a check box is on when its value names a state
            // other than /Off.
            QPDFObjectHandle state = field.getValue();
            f.isChecked = f.isCheckbox && state.isName() && state.getName() != "/Off";
            out.append(std::move(f));
        }
        return out;
    } catch (const std::exception&) {
        return formsError(1, QStringLiteral("Failed to load PDF template"));
    }
}

Result<void> QpdfForms::fill(
    const QString& templatePath, const QString& outputPath, const QHash<QString, QString>& values) const
{
    // Keys that normalise to the same name share one entry, and the hash's iteration order decides
    // whose value stays.
    QHash<QString, QString> normalised;
    for (auto it = values.constBegin(); it != values.constEnd(); ++it) {
        normalised.insert(normalizeFieldName(it.key()), it.value());
    }
    // The copy is written beside its final name and moved there only when whole; the final name is
    // reserved first, so an existing file is never replaced.
    QFile reservation(outputPath);
    if (!reservation.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
        return formsError(3, QStringLiteral("Failed to save filled PDF"));
    }
    reservation.close();
    const QString partial = outputPath + QStringLiteral(".part");
    try {
        QPDF pdf;
        pdf.setSuppressWarnings(true);
        pdf.processFile(QFile::encodeName(templatePath).constData());
        QPDFAcroFormDocumentHelper form(pdf);
        for (QPDFFormFieldObjectHelper& field : form.getFormFields()) {
            const QString name = normalizeFieldName(fromUtf8(field.getFullyQualifiedName()));
            auto value = normalised.constFind(name);
            if (value == normalised.constEnd()) {
                continue;
            }
            if (field.isCheckbox()) {
                // A name value on a check box sets its value and appearance state to the widget's own
                // on-state (whatever it is called), or to /Off.
                field.setV(QPDFObjectHandle::newName(checksBox(*value) ? "/Yes" : "/Off"));
            } else if (field.isRadioButton()) {
                continue;
            } else if (field.isChoice()) {
                bool offered = false;
                for (const std::string& choice : field.getChoices()) {
                    offered = offered || fromUtf8(choice) == *value;
                }
                // A value that is not among the choices leaves the field as the template has it
                // and raises no error.
                if (offered) {
                    field.setV(value->toStdString());
                }
            } else {
                field.setV(value->toStdString());
            }
        }
        // Must follow the last setV(): the new text and choice values need appearance streams to
        // be drawn by viewers that do not build their own.
        form.generateAppearancesIfNeeded();
        // The writer keeps the name it is given as a bare pointer and reads it again while writing.
        const QByteArray partialName = QFile::encodeName(partial);
        QPDFWriter writer(pdf, partialName.constData());
        writer.write();
    } catch (const std::exception&) {
        QFile::remove(partial);
        QFile::remove(outputPath);
        return formsError(2, QStringLiteral("Failed to load PDF template 2"));
    }
    // QFile::rename() refuses an existing target, so the empty reservation has to go first. If
    // another file takes the name in between, the rename fails and that file stays.
    QFile::remove(outputPath);
    if (!QFile::rename(partial, outputPath)) {
        QFile::remove(partial);
        return formsError(3, QStringLiteral("Failed to save filled PDF"));
    }
    return {};
}

} // namespace corvane
