#pragma once
// A thin SQLite file layer under the device store that hands each WAL frame to the kernel in one
// write instead of two. SQLite writes a frame as its 24-byte header and then, at the next offset,
// its page: two pwrite calls per frame, and a save is one or two frames, so the pair of calls was
// a large part of a save's kernel time. The layer holds back a frame header (a write of exactly
// 24 bytes to a WAL file) until the next call on that file: the page right after it goes out with
// it in one pwritev; any other call (a write elsewhere, a read, a sync, a size, a truncate, a
// lock, a close) first writes the header alone. A header written right after a read goes out at
// once: that is SQLite rewriting the checksums of frames already written, with no page to follow,
// as the last step of a commit. So by the time SQLite's commit returns, every
// byte it wrote is in the kernel, exactly as without the layer: a killed process loses nothing a
// finished commit wrote. Every other file and call goes straight to the default file layer.
namespace platform::store_detail {

// The name to open device stores with (sqlite3_open_v2's zVfs); registers the layer once, on
// the default one. Answers nullptr (the default layer) when it cannot be registered.
const char* WalWriteVfsName();

}  // namespace platform::store_detail
