/*
 * Defining the destructor out of line gives the interface's vtable a single home.
 */
#include "platform/PdfDocumentWriter.h"

namespace corvane {

PdfDocumentWriter::~PdfDocumentWriter() = default;

} // namespace corvane
