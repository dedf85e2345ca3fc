/*
 * Decodes a RIFF AVI file held in memory into a list of 32-bit pictures. AviClip::load checks and
 * reads the file, parse hands the bytes to an AviReader, and read walks the top-level chunks, then
 * the header list (main header, one video stream and its bitmap format with palette) and then the
 * movie list, where each frame chunk is decoded into m_pixels and appended to the clip. Each
 * reader method returns false at the first problem and fail keeps only the first message, so the
 * clip carries the earliest error. Limits on file size, picture side, frame count and decoded
 * bytes are checked before the data they guard is stored.
 */
#include "platform/aviclip.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>

namespace almarin::platform {

namespace {

// Compression codes from the bitmap header: 0 for uncompressed pixels, 1 for 8-bit run-length
// coding; readFormat accepts no other code.
constexpr quint32 kRgb = 0;
constexpr quint32 kRle8 = 1;
// Smallest accepted sizes of the three fixed headers, in bytes; shorter chunks are rejected before
// any field is read from them.
constexpr int kBitmapHeaderSize = 40;
constexpr int kMainHeaderSize = 56;
constexpr int kStreamHeaderSize = 48;
// How deep readFrames follows "rec " lists inside movi: movi itself is depth 0, so up to three
// nested levels are read and a fourth fails.
constexpr int kMaxListDepth = 3;
constexpr int kDefaultFrameTime = 100000;           // µs, when the file gives none
// readClip clamps the file's frame time into this range, 10 ms to 10 s per frame.
constexpr int kShortestFrameTime = 10000;           // µs
constexpr int kLongestFrameTime = 10 * 1000 * 1000; // µs

// A stretch of the file: [begin, end).
struct Span
{
    qint64 begin = 0;
    qint64 end = 0;
    // Not negative for spans made by chunks, whose bodies are checked to end inside the span that
    // holds them.
    qint64 size() const { return end - begin; }
};

// One chunk: its four-letter id, the list type when it is a LIST, and its contents.
struct Chunk
{
    // The four raw bytes, compared against literals such as "LIST" or "00dc".
    QByteArray id;
    QByteArray listType;
    // For a LIST the body starts after the list type, so its chunks can be listed from it
    // directly.
    Span body;
};

} // namespace

// Walks the file's chunks and decodes its frames; every read is checked against the
// span it belongs to.
class AviReader
{
  public:
    // Keeps a reference to bytes, so the array must outlive the reader; parse builds and uses the
    // reader within one expression.
    explicit AviReader(const QByteArray& bytes) : m_bytes(bytes) {}
    // m_status becomes Ok only when readClip succeeds; otherwise the clip keeps its default status
    // and takes the first error message.
    AviClip read()
    {
        if (readClip())
            m_clip.m_status = AviClip::Status::Ok;
        else
            m_clip.m_error = m_error;
        return m_clip;
    }

  private:
    struct Format
    {
        int width = 0;
        int height = 0;
        // Height is stored positive; this flag keeps the sign the file gave it.
        bool bottomUp = true;
        int bitCount = 0;
        quint32 compression = kRgb;
        // For 8-bit pictures, always 256 opaque entries, so any index byte maps to a colour; empty
        // for 24-bit.
        QVector<quint32> palette;
    };

    // Little-endian reads with no bounds check of their own: callers first check that the bytes
    // lie inside a span.
    quint32 u32(qint64 at) const
    {
        const auto* p = reinterpret_cast<const uchar*>(m_bytes.constData() + at);
        return quint32(p[0]) | quint32(p[1]) << 8 | quint32(p[2]) << 16 | quint32(p[3]) << 24;
    }
    quint16 u16(qint64 at) const
    {
        const auto* p = reinterpret_cast<const uchar*>(m_bytes.constData() + at);
        return quint16(p[0] | p[1] << 8);
    }
    uchar u8(qint64 at) const { return uchar(m_bytes.at(at)); }
    QByteArray fourCc(qint64 at) const { return m_bytes.mid(at, 4); }

    // Keeps the first message only, so the callers' own failures on the way out cannot overwrite
    // the real cause; returning false lets callers write return fail(...).
    bool fail(const QString& text)
    {
        if (m_error.isEmpty())
            m_error = text;
        return false;
    }
    bool chunks(const Span& within, QVector<Chunk>* out);
    bool readHeaders(const Span& hdrl);
    bool readStream(const Span& strl);
    bool readFormat(const Span& strf);
    bool readFrames(const Span& movi, int depth);
    bool addFrame(const Span& data);
    bool decodeRaw(const Span& data);
    bool decodeRle(const Span& data);
    bool readClip();

    const QByteArray& m_bytes;
    QString m_error;
    AviClip m_clip;
    Format m_format;
    // Counts strl lists; readHeaders fails on the second one.
    int m_streams = 0;
    bool m_haveFormat = false;
    // Microseconds per frame from avih, capped at kLongestFrameTime; 0 when the file gives none.
    int m_frameTime = 0;
    QVector<uchar> m_indexes;  // 8-bit canvas, bottom row first, kept between RLE8 frames
    QVector<quint32> m_pixels; // the last frame, top row first
    // Running total of width × height × 4 bytes for every appended frame, checked against
    // kMaxDecodedBytes before each one.
    qint64 m_decodedBytes = 0;
};

// Lists the chunks of a span. A chunk that claims more bytes than the span holds is an
// error; a missing pad byte after the last chunk is not.
bool AviReader::chunks(const Span& within, QVector<Chunk>* out)
{
    qint64 at = within.begin;
    // A chunk header takes 8 bytes (id and 32-bit size); fewer trailing bytes end the walk without
    // an error.
    while (within.end - at >= 8) {
        Chunk chunk;
        chunk.id = fourCc(at);
        const quint32 size = u32(at + 4);
        const qint64 bodyStart = at + 8;
        // Compared in 64 bits, so a size near the 32-bit limit cannot wrap past the span's end.
        if (size > quint64(within.end - bodyStart))
            return fail(QStringLiteral("Blok „%1“ na pozici %2 přesahuje konec souboru.")
                            .arg(QString::fromLatin1(chunk.id))
                            .arg(at));
        chunk.body = {bodyStart, bodyStart + qint64(size)};
        if (chunk.id == "LIST") {
            if (size < 4)
                return fail(QStringLiteral("Seznam na pozici %1 je příliš krátký.").arg(at));
            chunk.listType = fourCc(bodyStart);
            chunk.body.begin += 4;
        }
        out->append(chunk);
        // Bodies are padded to an even length: a 5-byte body whose header starts at 12 puts the
        // next chunk at 12 + 8 + 5 + 1 = 26. A pad byte past the span's end just fails the loop
        // test.
        at = bodyStart + qint64(size) + (size & 1);
    }
    return true;
}

bool AviReader::readClip()
{
    const qint64 size = m_bytes.size();
    // Checked here too because parse can be called without load.
    if (size > AviClip::kMaxFileSize)
        return fail(QStringLiteral("Soubor je pro klip příliš velký."));
    // A RIFF file starts with "RIFF", a 32-bit size and the form type, which must be "AVI " with
    // its trailing space.
    if (size < 12 || fourCc(0) != "RIFF" || fourCc(8) != "AVI ")
        return fail(QStringLiteral("Soubor není klip AVI."));
    const quint32 riffSize = u32(4);
    // The RIFF size counts the bytes after offset 8, so it must at least hold the form type and
    // may not exceed the file; bytes after the RIFF chunk are ignored.
    if (riffSize < 4 || riffSize > quint64(size - 8))
        return fail(QStringLiteral("Soubor je zkrácený: hlavička udává %1 bajtů, soubor má %2.")
                        .arg(riffSize)
                        .arg(size - 8));
    QVector<Chunk> top;
    if (!chunks({12, 8 + qint64(riffSize)}, &top))
        return false;
    // Finds the first top-level LIST of a type; later ones of the same type are ignored.
    const auto list = [&](const char* type) {
        return std::find_if(top.cbegin(), top.cend(),
                            [type](const Chunk& c) { return c.id == "LIST" && c.listType == type; });
    };
    const auto hdrl = list("hdrl");
    const auto movi = list("movi");
    if (hdrl == top.cend())
        return fail(QStringLiteral("Klip nemá hlavičku (hdrl)."));
    if (movi == top.cend())
        return fail(QStringLiteral("Klip nemá snímky (movi)."));
    // Headers come first because frame decoding needs the format, palette and buffers that
    // readFormat sets up.
    if (!readHeaders(hdrl->body) || !readFrames(movi->body, 0))
        return false;
    if (m_clip.m_frames.isEmpty())
        return fail(QStringLiteral("Klip nemá žádný snímek."));
    m_clip.m_width = m_format.width;
    m_clip.m_height = m_format.height;
    // A frame time of 0 gives 100 ms; any other is clamped, so 66666 µs stays, 5000 µs becomes
    // 10000.
    m_clip.m_microsecondsPerFrame =
        m_frameTime <= 0 ? kDefaultFrameTime : std::clamp(m_frameTime, kShortestFrameTime, kLongestFrameTime);
    return true;
}

bool AviReader::readHeaders(const Span& hdrl)
{
    QVector<Chunk> list;
    if (!chunks(hdrl, &list))
        return false;
    bool mainHeader = false;
    for (const Chunk& chunk : std::as_const(list)) {
        if (chunk.id == "avih") {
            if (chunk.body.size() < kMainHeaderSize)
                return fail(QStringLiteral("Hlavička klipu (avih) je příliš krátká."));
            const quint32 frameTime = u32(chunk.body.begin);
            // Capped before the cast to int, so a value above the int range cannot turn negative.
            m_frameTime = frameTime > quint32(kLongestFrameTime) ? kLongestFrameTime : int(frameTime);
            mainHeader = true;
        } else if (chunk.id == "LIST" && chunk.listType == "strl") {
            // A second strl list fails the clip even when the first stream was a valid video
            // stream.
            if (++m_streams > 1)
                return fail(
                    QStringLiteral("Klip má víc proudů než jeden (například zvuk); přehrát lze jen obraz."));
            if (!readStream(chunk.body))
                return false;
        }
    }
    if (!mainHeader)
        return fail(QStringLiteral("Klip nemá hlavní hlavičku (avih)."));
    if (!m_haveFormat)
        return fail(QStringLiteral("Klip nemá popis obrazu (strh, strf)."));
    return true;
}

bool AviReader::readStream(const Span& strl)
{
    QVector<Chunk> list;
    if (!chunks(strl, &list))
        return false;
    const auto find = [&](const char* id) {
        return std::find_if(list.cbegin(), list.cend(), [id](const Chunk& c) { return c.id == id; });
    };
    const auto strh = find("strh");
    const auto strf = find("strf");
    if (strh == list.cend() || strf == list.cend())
        return fail(QStringLiteral("Proud klipu nemá hlavičku nebo formát (strh, strf)."));
    if (strh->body.size() < kStreamHeaderSize)
        return fail(QStringLiteral("Hlavička proudu (strh) je příliš krátká."));
    // The stream type "vids" marks video; any other type is shown as hex in the message.
    if (fourCc(strh->body.begin) != "vids")
        return fail(QStringLiteral("Proud klipu není obraz (%1); zvuk ani jiná data přehrát nelze.")
                        .arg(QString::fromLatin1(fourCc(strh->body.begin).toHex())));
    return readFormat(strf->body);
}

bool AviReader::readFormat(const Span& strf)
{
    if (strf.size() < kBitmapHeaderSize)
        return fail(QStringLiteral("Formát obrazu (strf) je příliš krátký."));
    // Field offsets follow the 40-byte bitmap info header; a negative height stores the top row
    // first.
    const qint64 at = strf.begin;
    const quint32 headerSize = u32(at);
    const qint32 width = qint32(u32(at + 4));
    const qint32 height = qint32(u32(at + 8));
    const quint16 planes = u16(at + 12);
    const quint16 bitCount = u16(at + 14);
    const quint32 compression = u32(at + 16);
    const quint32 colours = u32(at + 32);
    // The palette starts at headerSize, so a longer header declared by the file moves it.
    if (headerSize < quint32(kBitmapHeaderSize) || headerSize > quint64(strf.size()))
        return fail(QStringLiteral("Formát obrazu má chybnou délku hlavičky (%1).").arg(headerSize));
    if (planes != 1)
        return fail(QStringLiteral("Formát obrazu má chybný počet rovin (%1).").arg(planes));
    const bool rgb8 = compression == kRgb && bitCount == 8;
    const bool rgb24 = compression == kRgb && bitCount == 24;
    const bool rle8 = compression == kRle8 && bitCount == 8;
    if (!rgb8 && !rgb24 && !rle8)
        return fail(QStringLiteral("Klip je uložen ve formátu, který nelze přehrát (komprese %1, %2 bitů); "
                                   "přehrát lze nekomprimovaný obraz nebo RLE8.")
                        .arg(QString::fromLatin1(QByteArray::number(compression, 16)))
                        .arg(bitCount));
    // Widened to 64 bits so that the most negative 32-bit height can be negated.
    const qint64 absHeight = height < 0 ? -qint64(height) : qint64(height);
    if (width < 1 || width > AviClip::kMaxSide || absHeight < 1 || absHeight > AviClip::kMaxSide)
        return fail(QStringLiteral("Rozměr obrazu %1 × %2 je mimo povolený rozsah (1 až %3).")
                        .arg(width)
                        .arg(height)
                        .arg(AviClip::kMaxSide));
    if (height < 0 && rle8)
        return fail(QStringLiteral("Obraz RLE8 nemůže být uložen shora dolů."));
    m_format.width = width;
    m_format.height = int(absHeight);
    m_format.bottomUp = height > 0;
    m_format.bitCount = bitCount;
    m_format.compression = compression;
    if (bitCount == 8) {
        // A colour count of 0 means a full palette of 256 entries.
        const quint32 count = colours == 0 ? 256 : colours;
        if (count > 256)
            return fail(QStringLiteral("Paleta má příliš mnoho barev (%1).").arg(colours));
        const qint64 paletteAt = at + headerSize;
        if (qint64(count) * 4 > strf.end - paletteAt)
            return fail(QStringLiteral("Paleta (%1 barev) přesahuje formát obrazu.").arg(count));
        // Entries past count stay opaque black, so an index beyond the declared colours still
        // reads a colour.
        m_format.palette.fill(0xff000000u, 256);
        for (quint32 i = 0; i < count; ++i) {
            const qint64 entry = paletteAt + qint64(i) * 4;
            // Entries are stored blue, green, red, reserved; this packs them as opaque 0xAARRGGBB.
            m_format.palette[int(i)] =
                0xff000000u | quint32(u8(entry + 2)) << 16 | quint32(u8(entry + 1)) << 8 | quint32(u8(entry));
        }
    }
    // Both buffers are sized once here and reused for every frame; m_indexes starts as index 0
    // everywhere for the first RLE frame.
    const qint64 pixels = qint64(m_format.width) * m_format.height;
    m_indexes.fill(0, int(pixels));
    m_pixels.fill(0xff000000u, int(pixels));
    m_haveFormat = true;
    return true;
}

bool AviReader::readFrames(const Span& movi, int depth)
{
    if (depth > kMaxListDepth)
        return fail(QStringLiteral("Seznamy snímků jsou vnořeny příliš hluboko."));
    QVector<Chunk> list;
    if (!chunks(movi, &list))
        return false;
    for (const Chunk& chunk : std::as_const(list)) {
        if (chunk.id == "LIST") {
            // Only "rec " lists are entered; other lists inside movi are skipped whole.
            if (chunk.listType == "rec " && !readFrames(chunk.body, depth + 1))
                return false;
            continue;
        }
        // Frames of the first stream: "00db" plain, "00dc" compressed. Palette changes,
        // index chunks and padding are passed over.
        if (chunk.id == "00db" || chunk.id == "00dc") {
            if (!addFrame(chunk.body))
                return false;
        }
    }
    return true;
}

bool AviReader::addFrame(const Span& data)
{
    if (m_clip.m_frames.size() >= AviClip::kMaxFrames)
        return fail(QStringLiteral("Klip má víc než %1 snímků.").arg(AviClip::kMaxFrames));
    // Each stored frame counts width × height × 4 bytes, even an empty chunk: a 320 × 240 picture
    // adds 307200 bytes.
    const qint64 frameBytes = qint64(m_pixels.size()) * qint64(sizeof(quint32));
    if (m_decodedBytes + frameBytes > AviClip::kMaxDecodedBytes)
        return fail(QStringLiteral("Klip je po rozbalení příliš velký."));
    m_decodedBytes += frameBytes;
    // An empty chunk repeats the frame before it.
    if (data.size() > 0) {
        const bool decoded = m_format.compression == kRle8 ? decodeRle(data) : decodeRaw(data);
        if (!decoded) {
            // Prefixes the decoder's message with the 1-based frame number; assigned directly
            // because fail would keep the text already there.
            m_error = QStringLiteral("Snímek %1: %2").arg(m_clip.m_frames.size() + 1).arg(m_error);
            return false;
        }
    }
    // m_pixels holds the picture just decoded, or the previous one when the chunk was empty.
    m_clip.m_frames.append(m_pixels);
    return true;
}

bool AviReader::decodeRaw(const Span& data)
{
    const int width = m_format.width;
    const int height = m_format.height;
    // Rows are padded to whole 32-bit words: 3 pixels at 24 bits take 9 bytes, rounded up to 12;
    // at 8 bits, 3 bytes round up to 4.
    const qint64 stride = ((qint64(width) * m_format.bitCount + 31) / 32) * 4;
    // Bytes after the last row are ignored.
    if (data.size() < stride * height)
        return fail(QStringLiteral("nekomprimovaný snímek má %1 bajtů místo %2.")
                        .arg(data.size())
                        .arg(stride * height));
    for (int row = 0; row < height; ++row) {
        const qint64 line = data.begin + stride * row;
        // A bottom-up picture stores its last screen row first.
        const int y = m_format.bottomUp ? height - 1 - row : row;
        quint32* out = m_pixels.data() + qint64(y) * width;
        for (int x = 0; x < width; ++x) {
            if (m_format.bitCount == 8) {
                out[x] = m_format.palette.at(u8(line + x));
            } else {
                const qint64 p = line + qint64(x) * 3;
                // 24-bit pixels are stored blue, green, red.
                out[x] = 0xff000000u | quint32(u8(p + 2)) << 16 | quint32(u8(p + 1)) << 8 | quint32(u8(p));
            }
        }
    }
    return true;
}

// Run-length coded 8-bit pixels drawn over the frame before (untouched pixels keep their
// colour), bottom row first. Every run and move is checked against the picture.
bool AviReader::decodeRle(const Span& data)
{
    const int width = m_format.width;
    const int height = m_format.height;
    // Drawing goes to the index canvas, not m_pixels, so pixels passed over by moves or early line
    // ends keep their index from the previous frame.
    uchar* canvas = m_indexes.data();
    qint64 at = data.begin;
    int x = 0;
    int y = 0; // from the bottom
    // True when y has passed the top row or count pixels do not fit between x and the right edge.
    const auto outside = [&](qint64 count) { return y >= height || count > width - x; };
    // Stops when fewer than two bytes remain, so a missing end-of-picture code is not an error.
    while (data.end - at >= 2) {
        const uchar count = u8(at);
        const uchar value = u8(at + 1);
        at += 2;
        if (count > 0) {
            if (outside(count))
                return fail(QStringLiteral("běh RLE8 přesahuje obraz (řádek %1, sloupec %2).").arg(y).arg(x));
            // An encoded run: count copies of the index value.
            std::memset(canvas + qint64(y) * width + x, value, count);
            x += count;
            continue;
        }
        if (value == 0) { // end of line
            x = 0;
            // A row past the top is only caught when the next run is checked.
            ++y;
        } else if (value == 1) { // end of picture
            break;
        } else if (value == 2) { // move right and up
            if (data.end - at < 2)
                return fail(QStringLiteral("posun RLE8 je zkrácený."));
            const int dx = u8(at);
            const int dy = u8(at + 1);
            at += 2;
            // A move may stop exactly at the right edge or one row past the top; any run drawn
            // after it then fails the outside check.
            if (dx > width - x || dy > height - y)
                return fail(QStringLiteral("posun RLE8 vede mimo obraz."));
            x += dx;
            y += dy;
        } else { // `value` literal pixels, padded to an even count
            // A literal run of value bytes, padded to even: 5 pixels take 6 bytes of data.
            const qint64 padded = value + (value & 1);
            if (data.end - at < padded)
                return fail(QStringLiteral("doslovný běh RLE8 je zkrácený."));
            if (outside(value))
                return fail(QStringLiteral("doslovný běh RLE8 přesahuje obraz (řádek %1, sloupec %2).")
                                .arg(y)
                                .arg(x));
            std::memcpy(canvas + qint64(y) * width + x, m_bytes.constData() + at, value);
            x += value;
            at += padded;
        }
    }
    // The whole canvas is turned into colours after every frame, flipping rows since canvas row 0
    // is the bottom of the picture.
    for (int row = 0; row < height; ++row) {
        const uchar* in = canvas + qint64(row) * width;
        quint32* out = m_pixels.data() + qint64(height - 1 - row) * width;
        for (int column = 0; column < width; ++column)
            out[column] = m_format.palette.at(in[column]);
    }
    return true;
}

AviClip AviClip::parse(const QByteArray& bytes)
{
    return AviReader(bytes).read();
}

// Only a missing path or a path that is not a file sets Missing; a file that is too large or
// cannot be opened gets an error with the default status.
AviClip AviClip::load(const QString& path)
{
    AviClip clip;
    const QFileInfo info(path);
    if (!info.exists() || !info.isFile()) {
        clip.m_status = Status::Missing;
        clip.m_error = QStringLiteral("Soubor %1 neexistuje.").arg(path);
        return clip;
    }
    if (info.size() > kMaxFileSize) {
        clip.m_error = QStringLiteral("Soubor %1 je pro klip příliš velký.").arg(path);
        return clip;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        clip.m_error = QStringLiteral("Soubor %1 nelze číst: %2").arg(path, file.errorString());
        return clip;
    }
    // Reads one byte past the limit, so a file that grew after the size check still fails the size
    // test in readClip.
    return parse(file.read(kMaxFileSize + 1));
}

} // namespace almarin::platform
