#pragma once

namespace corvane {

/// Readies the PDF library's process-wide state; every opener of a PDF, whether it reads the text
/// or draws the pages, calls it before its first document.
///
/// Poppler makes its colour profiles, which every document of the process shares, on the first page
/// any document reads or draws, and guards them with nothing: two threads that each read a first page
/// at once (the indexing's parsers, the pictures' worker) each make them and may free the ones the
/// other just stored, which the heap reports later as a double free. (The unguarded profiles are in
/// the constructor of Poppler's `GfxState`; Poppler's work item 1800 reports them.) The first call
/// reads a page of its own before returning, with later callers waiting for it; every later call
/// returns at once. Poppler's complaints about damaged files are silenced on the way: they say
/// nothing a user can act on. Any thread.
void preparePdfLibrary();

} // namespace corvane
