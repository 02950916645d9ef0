#pragma once

#include "foundation/Result.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace corvane {

/// One field of a form: its name, its text value when it has one, and its choices.
struct PDFFormField
{
    QString name;
    std::optional<QString> value;
    std::optional<QStringList> options;
    bool isCheckbox = false;
    bool isChecked = false;
};

inline const QString pdfFormsErrorDomain = QStringLiteral("PdfForms");

/// Reads and fills interactive PDF forms. Blocking; call off the GUI thread.
class PdfForms
{
public:
    virtual ~PdfForms() = default;
    /// The top-level fields of the form; an error when the file is no PDF.
    virtual Result<QList<PDFFormField>> fields(const QString& path) const = 0;
    /// Writes a copy of `templatePath` to `outputPath` (a new file, never replacing one) with the
    /// fields whose normalised names are keys of `values` set. A check box is checked by "true",
    /// "yes", "on", "1", "x" or its own on-state name and cleared otherwise; a choice field takes
    /// only one of its options. `template` is never changed.
    virtual Result<void> fill(
        const QString& templatePath, const QString& outputPath, const QHash<QString, QString>& values) const = 0;
};

/// The form layer over qpdf.
class QpdfForms : public PdfForms
{
public:
    Result<QList<PDFFormField>> fields(const QString& path) const override;
    Result<void> fill(
        const QString& templatePath, const QString& outputPath, const QHash<QString, QString>& values) const override;
};

/// The canonical name used for all matching: the " (options:…" part and the builder's type
/// suffixes removed, then trimmed.
QString normalizeFieldName(const QString& name);

} // namespace corvane
