// Data-file names and text files. Every file the game reads or writes is asked for by a logical
// name ("Story.txt", "Dat12.dat"); ResolveDataFileName turns it into the name to open, which is
// the logical name in upper case, or its numbered name ("Kelpo037.klp") in a directory that holds
// "Kelpo001.klp".
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int DataFileRows = 100;
constexpr int DataFileNameSize = 30;
struct DataFileRow {
    char logicalName[DataFileNameSize];
    char numberedName[DataFileNameSize];
};
extern DataFileRow DataFileTable[DataFileRows];

extern int NumberedMode;   // 1 once "Kelpo001.klp" has been found
extern int NamesPrepared;  // 1 until the first ResolveDataFileName has done its one-time work
constexpr int ResolvedFileNameSize = 32;
extern char ResolvedFileName[ResolvedFileNameSize];

// The 250 rows of 100 bytes that the story and ending texts are read into.
constexpr int TextLineRows = 250;
constexpr int TextLineSize = 100;
extern char TextLines[TextLineRows][TextLineSize];

// Resets the table, the mode and the result to their program-start values (for ResetProgramState).
void ResetDataFiles();

// Turns `name` (writable, zero-terminated) to upper case in place and puts the name to open into
// ResolvedFileName. The first call also tests once for "Kelpo001.klp" and upper-cases the table.
void ResolveDataFileName(char* name);

// The largest text file ReadTextLines takes. Its rows keep at most 250 lines of 99 bytes; a
// story or an ending longer than a megabyte can only be a broken file.
constexpr int64_t MaxTextFileBytes = int64_t(1) << 20;

// What ends the program when a data file cannot be opened: the shell's FatalShutdown, which the
// view's constructor hands over here (this layer lies below the shell and never calls up into
// it by name).
void SetFatalShutdown(void (*fatalShutdown)());

// Resolves `logicalName` and opens it for reading relative to the working directory, with the
// standard file mode `mode` ("r" for text, "rb" for binary, which read alike on this system; the
// save is written by SaveGame on its own). A file that cannot be opened, or is not a regular file,
// shows "FileOpenError[%s]" with the resolved name; one larger than `maxBytes` (the caller's limit
// for its kind of file) shows "FileReadError[%s]". Either ends the program through the handler
// SetFatalShutdown gave: it never returns a failed file.
std::FILE* OpenDataFile(const char* logicalName, const char* mode, int64_t maxBytes);

// Reads a text line the way the standard line reader does in text mode: at most limit - 1 bytes,
// or through the next line end, which is kept (a CR LF pair arrives as one LF); a zero is added.
// Returns false at the end of the file when nothing was read.
bool ReadLine(std::FILE* file, char* buffer, int limit);

// Opens `logicalName` with "r", clears TextLines and reads the file into its rows, row by row
// with ReadLine and `lineLimit`, until the end of the file or the 250th row; closes the file.
void ReadTextLines(const char* logicalName, int lineLimit);
