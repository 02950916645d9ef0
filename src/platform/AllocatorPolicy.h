#pragma once

namespace corvane {

/// Has the C library's allocator take every block of 128 KiB or more straight from the system and
/// give it straight back when freed. By default the threshold rises to the size of the largest
/// block freed so far (a save's write buffer, a parsed file's text), after which such blocks are
/// cut from the heaps that the indexing workers share with the chunk store's long-lived rows, and
/// the pages they leave free stay with the process: an indexing run's peak then grew with the
/// folder. For the whole process; the program's composition sets it. Does nothing elsewhere than
/// with the GNU C library.
void settleAllocatorPolicy();

/// Hands the pages that freed blocks leave whole back to the system, in every heap of the
/// process. The workers of a long run each cut blocks from a heap of their own, and what a save or
/// a batch frees there stays with the process until the heap's top is free, which beside
/// long-lived rows it seldom is. Takes milliseconds: for the ends of large steps, never per file.
void handBackFreedMemory();

} // namespace corvane
