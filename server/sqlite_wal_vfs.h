#pragma once
// A thin layer over SQLite's own file system layer that gathers the writes of a commit to the WAL
// into one system call. SQLite writes every frame as two writes (its 24-byte header, then the page),
// so a commit of twenty pages costs forty system calls on the writer thread. Here the frames are
// kept in memory until the commit frame (the one that carries the database size) has been written,
// and then go to the file in one write before SQLite publishes the commit to readers. A failed write
// is reported for that frame, as SQLite's own write would be. Every other file, and every other
// operation on the WAL (reads, syncs, truncation...), first writes out what is gathered, so the file
// is always exactly what SQLite wrote whenever anyone other than this writer can look at it.
namespace server {

// The name to pass to sqlite3_open_v2; registers the layer on first use.
const char* walGatheringVfsName();

}  // namespace server
