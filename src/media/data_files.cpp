// Data-file names and text files (see data_files.h).
#include "media/data_files.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/platform.h"

namespace {

// The filled rows of the name table, in table order; the numbered names run from Kelpo002.klp
// to Kelpo081.klp with gaps (Kelpo049 and Kelpo079 are not used).
constexpr const char* kNames[][2] = {
    {"dat23.dat", "Kelpo002.klp"},      {"dat10.dat", "Kelpo003.klp"},      {"dat11.dat", "Kelpo004.klp"},
    {"dat12.dat", "Kelpo005.klp"},      {"dat13.dat", "Kelpo006.klp"},      {"dat14.dat", "Kelpo007.klp"},
    {"dat15.dat", "Kelpo008.klp"},      {"dat16.dat", "Kelpo009.klp"},      {"dat17.dat", "Kelpo010.klp"},
    {"dat18.dat", "Kelpo011.klp"},      {"dat19.dat", "Kelpo012.klp"},      {"dat2.dat", "Kelpo013.klp"},
    {"dat20.dat", "Kelpo014.klp"},      {"dat21.dat", "Kelpo015.klp"},      {"dat22.dat", "Kelpo016.klp"},
    {"Dat1.Dat", "Kelpo017.klp"},       {"dat24.dat", "Kelpo018.klp"},      {"dat25.dat", "Kelpo019.klp"},
    {"dat26.dat", "Kelpo020.klp"},      {"dat27.dat", "Kelpo021.klp"},      {"dat28.dat", "Kelpo022.klp"},
    {"dat29.dat", "Kelpo023.klp"},      {"dat3.dat", "Kelpo024.klp"},       {"dat30.dat", "Kelpo025.klp"},
    {"dat31.dat", "Kelpo026.klp"},      {"dat4.dat", "Kelpo027.klp"},       {"dat5.dat", "Kelpo028.klp"},
    {"dat6.dat", "Kelpo029.klp"},       {"dat7.dat", "Kelpo030.klp"},       {"dat8.dat", "Kelpo031.klp"},
    {"dat9.dat", "Kelpo032.klp"},       {"SelectMenu.wav", "Kelpo033.klp"}, {"Jyu.wav", "Kelpo034.klp"},
    {"ChangeMenu.wav", "Kelpo035.klp"}, {"ReadMe.txt", "Kelpo036.klp"},     {"Story.txt", "Kelpo037.klp"},
    {"CharsW.bmp", "Kelpo038.klp"},     {"Chars.bmp", "Kelpo039.klp"},      {"CharsB.bmp", "Kelpo040.klp"},
    {"Black.bmp", "Kelpo041.klp"},      {"DChar.bmp", "Kelpo042.klp"},      {"DCharb.bmp", "Kelpo043.klp"},
    {"DCharw.bmp", "Kelpo044.klp"},     {"Demo.bmp", "Kelpo045.klp"},       {"Ending.bmp", "Kelpo046.klp"},
    {"GameOver.bmp", "Kelpo047.klp"},   {"Story.bmp", "Kelpo048.klp"},      {"SaveData.txt", "Kelpo050.klp"},
    {"Bell.wav", "Kelpo051.klp"},       {"Duon.wav", "Kelpo052.klp"},       {"KELPO7.MID", "Kelpo053.klp"},
    {"Boooh.wav", "Kelpo054.klp"},      {"Kelpo1.mid", "Kelpo055.klp"},     {"Kelpo2.mid", "Kelpo056.klp"},
    {"Kelpo3.mid", "Kelpo057.klp"},     {"Kelpo4.mid", "Kelpo058.klp"},     {"Kelpo5.mid", "Kelpo059.klp"},
    {"KELPO6.MID", "Kelpo060.klp"},     {"KELPO8.MID", "Kelpo061.klp"},     {"GaraGara.wav", "Kelpo062.klp"},
    {"Doon.WAV", "Kelpo063.klp"},       {"Bi.wav", "Kelpo064.klp"},         {"Kan.wav", "Kelpo065.klp"},
    {"Pan.wav", "Kelpo066.klp"},        {"Wah.wav", "Kelpo067.klp"},        {"Pyun.wav", "Kelpo068.klp"},
    {"Tyarin.wav", "Kelpo069.klp"},     {"Zan.wav", "Kelpo070.klp"},        {"Pon.wav", "Kelpo071.klp"},
    {"Byon.wav", "Kelpo072.klp"},       {"Ending1.txt", "Kelpo073.klp"},    {"Ending2.txt", "Kelpo074.klp"},
    {"Zuru.wav", "Kelpo075.klp"},       {"GokiStar.wav", "Kelpo076.klp"},   {"GokiEnd.wav", "Kelpo077.klp"},
    {"Splay.wav", "Kelpo078.klp"},      {"Shop1.bmp", "Kelpo080.klp"},      {"Shop2.bmp", "Kelpo081.klp"},
};

// Bounded copy that always terminates: every name in use is shorter than its buffer.
void CopyName(char* dst, size_t size, const char* src) {
    std::strncpy(dst, src, size - 1);
    dst[size - 1] = '\0';
}

void UpperCase(char* text) {
    for (char* p = text; *p; ++p) {
        if (*p >= 'a' && *p <= 'z') *p = char(*p - 'a' + 'A');
    }
}

}  // namespace

DataFileRow DataFileTable[DataFileRows];
int NumberedMode = 0;
int NamesPrepared = 1;
char ResolvedFileName[ResolvedFileNameSize] = {};
char TextLines[TextLineRows][TextLineSize] = {};

void ResetDataFiles() {
    std::memset(DataFileTable, 0, sizeof DataFileTable);
    int row = 0;
    for (const auto& entry : kNames) {
        CopyName(DataFileTable[row].logicalName, DataFileNameSize, entry[0]);
        CopyName(DataFileTable[row].numberedName, DataFileNameSize, entry[1]);
        ++row;
    }
    NumberedMode = 0;
    NamesPrepared = 1;
    std::memset(ResolvedFileName, 0, sizeof ResolvedFileName);
    std::memset(TextLines, 0, sizeof TextLines);
}

namespace {
// The table is filled before main() runs, as the program's static data is.
const bool kTableFilled = (ResetDataFiles(), true);
}  // namespace

void ResolveDataFileName(char* name) {
    (void)kTableFilled;
    if (NamesPrepared == 1) {
        NamesPrepared = 0;
        // Only a regular file counts: nothing is read from it, but a FIFO under this name would
        // hold the open up for ever, and a directory is not the marker file.
        const plat::ReadableFile probe = plat::OpenForReading(plat::FindFileCaseless("Kelpo001.klp"), INT64_MAX);
        if (probe.file) {
            NumberedMode = 1;
            std::fclose(probe.file);
        }
        for (DataFileRow& row : DataFileTable) UpperCase(row.logicalName);
    }
    UpperCase(name);
    if (NumberedMode != 1) {
        CopyName(ResolvedFileName, sizeof ResolvedFileName, name);
        return;
    }
    CopyName(ResolvedFileName, sizeof ResolvedFileName, "NoName.klp");
    for (const DataFileRow& row : DataFileTable) {
        if (std::strcmp(row.logicalName, name) == 0) {
            CopyName(ResolvedFileName, sizeof ResolvedFileName, row.numberedName);
            return;
        }
    }
}

namespace {

void (*gFatalShutdown)() = nullptr;

// The program's end after a data file failed. The handler never returns (FatalShutdown ends the
// process, or in the simulator hands control back by throwing); the abort is for a program that
// never set one, which would otherwise read from a file it does not have.
[[noreturn]] void EndAfterFailedFile() {
    if (gFatalShutdown) gFatalShutdown();
    std::abort();
}

}  // namespace

void SetFatalShutdown(void (*fatalShutdown)()) { gFatalShutdown = fatalShutdown; }

std::FILE* OpenDataFile(const char* logicalName, const char* mode, int64_t maxBytes) {
    (void)mode;  // "r" and "rb" read the same bytes here
    char name[DataFileNameSize * 2];
    CopyName(name, sizeof name, logicalName);
    ResolveDataFileName(name);
    const plat::ReadableFile opened = plat::OpenForReading(plat::FindDataFile(ResolvedFileName), maxBytes);
    if (opened.refusal == plat::ReadRefusal::TooLarge) {
        plat::ShowMessage("FileReadError[" + std::string(ResolvedFileName) + "]");
        EndAfterFailedFile();
    }
    if (!opened.file) {
        plat::ShowMessage("FileOpenError[" + std::string(ResolvedFileName) + "]");
        EndAfterFailedFile();
    }
    return opened.file;
}

bool ReadLine(std::FILE* file, char* buffer, int limit) {
    if (limit <= 0) return false;
    int n = 0;
    bool any = false;
    while (n < limit - 1) {
        int c = std::fgetc(file);
        if (c == EOF) break;
        any = true;
        if (c == '\r') {
            // Text mode: a CR LF pair arrives as one line end.
            const int next = std::fgetc(file);
            if (next == '\n') {
                c = '\n';
            } else if (next != EOF) {
                std::ungetc(next, file);
            }
        }
        buffer[n++] = char(c);
        if (c == '\n') break;
    }
    buffer[n] = '\0';
    return any;
}

void ReadTextLines(const char* logicalName, int lineLimit) {
    std::FILE* file = OpenDataFile(logicalName, "r", MaxTextFileBytes);
    std::memset(TextLines, 0, sizeof TextLines);
    // The rows are 100 bytes: a larger limit could not be stored, so it is held to the row size.
    const int limit = lineLimit > TextLineSize ? TextLineSize : lineLimit;
    for (int row = 0; row < TextLineRows; ++row) {
        if (!ReadLine(file, TextLines[row], limit)) break;
    }
    std::fclose(file);
}
