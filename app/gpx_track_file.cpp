#include "gpx_track_file.h"

#include <cstdio>

#include "number_text.h"
#include "platform/file_stamp.h"
#include "platform/files.h"
#include "tarvik_system.h"

namespace gpx {

namespace {

const Text kHead =
    "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>"
    "<gpx xmlns=\"http://www.topografix.com/GPX/1/1\" version=\"1.1\""
    " xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\""
    " xsi:schemaLocation=\"http://www.topografix.com/GPX/1/1"
    " http://www.topografix.com/GPX/1/1/gpx.xsd\" creator=\"Tarvik\">";

// Six decimals and every integer place the value needs: a fixed width would
// turn longitudes beyond -9.999999 or 99.999999 into asterisks, which no GPX
// reader accepts.
Text coordinate(double value) { return number_text::trimmed(value, 32, 6); }

// XML 1.0 cannot carry the C0 controls other than tab, line feed and
// carriage return, not even as character references; every Windows-1252
// byte from 0x20 on is a character it can carry.
bool xmlCarries(char c) {
  return static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n' || c == '\r';
}

Text onlyXmlCharacters(std::string_view cp1252) {
  Text kept(cp1252);
  std::erase_if(kept, [](char c) { return !xmlCarries(c); });
  return kept;
}

bool copyBlocks(std::FILE* in, std::FILE* out) {
  char block[65536];
  std::size_t got;
  while ((got = std::fread(block, 1, sizeof block, in)) > 0)
    if (std::fwrite(block, 1, got, out) != got) return false;
  return std::ferror(in) == 0;
}

}  // namespace

Text elementText(std::string_view cp1252) {
  Text out;
  for (const char c : text::toUtf8(text::trim(onlyXmlCharacters(cp1252)))) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        // A ">" closing "]]" would end a CDATA section that was never begun,
        // which no XML reader accepts.
        out += out.ends_with("]]") ? "&gt;" : ">";
        break;
      default:
        out += c;
    }
  }
  return out;
}

Text pointTag(double latitude, double longitude) {
  return "<trkpt lat=\"" + coordinate(latitude) + "\" lon=\"" + coordinate(longitude) + "\">";
}

Text elevation(double z) {
  return z == 0 ? Text() : "<ele>" + number_text::trimmed(z, 9, 2) + "</ele>";
}

bool copyFile(const Text& source, const Text& target) {
  std::FILE* in = platform::openFile(source, "rb");
  if (!in) return false;
  std::FILE* out = platform::openFile(target, "wb");
  if (!out) {
    std::fclose(in);
    return false;
  }
  bool whole = copyBlocks(in, out);
  whole = std::fclose(out) == 0 && whole;
  std::fclose(in);
  // A broken copy keeps its own time, so it does not pass for the work file.
  if (whole) platform::copyLastWriteTime(source, target);
  return whole;
}

}  // namespace gpx

void FGPXKOPF(TarvikSystem& system, LineWriter& gpx) {
  const RunSettings& settings = system.settings;
  gpx.open(gpx::kWorkFile);
  gpx.plain(gpx::kHead);
  gpx.line("<trk><name>" + gpx::elementText(settings.MTRACKNAME) + "</name>");
  gpx.line("<cmt>" + gpx::elementText(settings.MTRACKAUTOR) + "</cmt>");
  gpx.line("<desc>" + gpx::elementText(settings.MTRACKDESC) + "</desc>");
  gpx.line("<trkseg>");
}

void FGPXPUNKT(TarvikSystem& system, LineWriter& gpx) {
  const WorkTable& table = system.table;
  gpx.line(gpx::pointTag(table.number("LATITUDE"), table.number("LONGITUDE")) +
           gpx::elevation(table.number("Z")) + "</trkpt>");
}

void FGPXSCHLUSS(LineWriter& gpx) {
  gpx.line("</trkseg></trk></gpx>");
  gpx.line("");
  gpx.close();
}

void FGPXKOPIE(TarvikSystem& system) {
  const Text source = system.settings.MVERZEICHNIS + gpx::kWorkFile;
  const Text& target = system.settings.MAUSDATEI;
  // Copying the work file onto itself would empty it before it is read.
  const bool copied = platform::sameFile(source, target) || gpx::copyFile(source, target);
  if (copied)
    system.kit.msgInfo("Konvertierung erfolgt - bitte Daten pr\374fen", "Fertigmeldung");
  else
    system.kit.msgInfo("Die Zieldatei konnte nicht geschrieben werden!", "Fehlermeldung");
}
