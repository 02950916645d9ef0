#include "platform/desktop/PdfLibrary.h"

#include <poppler-document.h>
#include <poppler-page.h>

#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace corvane {

namespace {

/// A document of one empty page: reading it makes everything a first page makes.
std::string onePagePdf()
{
    const std::vector<std::string> objects { "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [3 0 R] /Count 1 >>", "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 72 72] >>" };
    std::string pdf = "%PDF-1.4\n";
    std::vector<size_t> offsets;
    for (size_t i = 0; i < objects.size(); ++i) {
        offsets.push_back(pdf.size());
        pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
    }
    const size_t table = pdf.size();
    pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
    for (const size_t offset : offsets) {
        const std::string digits = std::to_string(offset);
        pdf += std::string(10 - digits.size(), '0') + digits + " 00000 n \n";
    }
    pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " /Root 1 0 R >>\nstartxref\n"
        + std::to_string(table) + "\n%%EOF\n";
    return pdf;
}

} // namespace

void preparePdfLibrary()
{
    static std::once_flag once;
    std::call_once(once, [] {
        poppler::set_debug_error_function([](const std::string&, void*) {}, nullptr);
        // The profiles are made where a page's drawing state is first set up, which listing a
        // page's words does as drawing it does. The bytes are the document's until it goes.
        const std::string pdf = onePagePdf();
        const std::unique_ptr<poppler::document> document(
            poppler::document::load_from_raw_data(pdf.data(), int(pdf.size())));
        if (!document) {
            return;
        }
        if (const std::unique_ptr<poppler::page> page(document->create_page(0)); page) {
            (void)page->text_list();
        }
    });
}

} // namespace corvane
