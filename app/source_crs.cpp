#include "source_crs.h"

#include <algorithm>
#include <charconv>
#include <initializer_list>
#include <optional>
#include <vector>

#include "conversion_batch.h"
#include "platform/files.h"
#include "platform/folder_listing.h"

namespace source_crs {

namespace {

constexpr std::string_view kBlanks = " \t\r\n\f\v";

// One element of a WKT text: a quoted text, a bare word (a number or an
// enumeration such as "east"), or a keyword with its bracketed list.
struct Element {
  Text word;  // the keyword, the bare word, or the quoted text without its quotes
  bool quoted = false;
  bool bracketed = false;
  std::vector<Element> children;
};

// Reads a WKT text into its elements. Keywords take their list in "[ ]" or
// in "( )"; inside a quoted text "" stands for one double quote.
class WktReader {
 public:
  explicit WktReader(std::string_view wkt) : wkt_(wkt) {}

  // The elements of the whole text, separated by commas; nothing when the
  // text does not follow that form to its end.
  std::optional<std::vector<Element>> elements() {
    std::vector<Element> result;
    if (!list(result) || at_ != wkt_.size()) return std::nullopt;
    return result;
  }

 private:
  // No coordinate system nests deeper than a few levels; a text that does
  // is not one, and reading it must not exhaust the stack.
  static constexpr int kDeepest = 32;

  void skipBlanks() {
    while (at_ < wkt_.size() && kBlanks.find(wkt_[at_]) != npos) ++at_;
  }

  bool next(char c) {
    skipBlanks();
    if (at_ == wkt_.size() || wkt_[at_] != c) return false;
    ++at_;
    return true;
  }

  // Elements separated by commas, up to whatever follows the last one.
  bool list(std::vector<Element>& into) {
    skipBlanks();
    if (at_ == wkt_.size() || std::string_view("])").find(wkt_[at_]) != npos) return true;
    do {
      into.emplace_back();
      if (!element(into.back())) return false;
    } while (next(','));
    return true;
  }

  bool element(Element& into) {
    skipBlanks();
    if (at_ < wkt_.size() && wkt_[at_] == '"') return quoted(into);
    const std::size_t end = std::min(wkt_.find_first_of(kWordEnds, at_), wkt_.size());
    if (end == at_) return false;
    into.word = Text(wkt_.substr(at_, end - at_));
    at_ = end;
    const char close = next('[') ? ']' : next('(') ? ')' : '\0';
    if (!close) return true;
    into.bracketed = true;
    if (++depth_ > kDeepest || !list(into.children) || !next(close)) return false;
    --depth_;
    return true;
  }

  bool quoted(Element& into) {
    into.quoted = true;
    for (++at_; at_ < wkt_.size(); ++at_) {
      if (wkt_[at_] == '"' && (at_ + 1 == wkt_.size() || wkt_[at_ + 1] != '"')) {
        ++at_;
        return true;
      }
      if (wkt_[at_] == '"') ++at_;
      into.word += wkt_[at_];
    }
    return false;
  }

  static constexpr std::size_t npos = std::string_view::npos;
  static constexpr std::string_view kWordEnds = " \t\r\n\f\v,[]()\"";
  std::string_view wkt_;
  std::size_t at_ = 0;
  int depth_ = 0;
};

bool isKeyword(const Element& element, std::initializer_list<std::string_view> keywords) {
  if (!element.bracketed) return false;
  for (const std::string_view keyword : keywords)
    if (text::sameIgnoringCase(element.word, keyword)) return true;
  return false;
}

const Element* firstBracketed(const Element& parent) {
  for (const Element& child : parent.children)
    if (child.bracketed) return &child;
  return nullptr;
}

const Element* child(const Element& parent, std::string_view keyword) {
  for (const Element& element : parent.children)
    if (isKeyword(element, {keyword})) return &element;
  return nullptr;
}

// The factor of a unit such as UNIT["Meter",1.0]: its second value.
std::optional<double> factorOf(const Element& unit) {
  if (unit.children.size() < 2) return std::nullopt;
  const Element& value = unit.children[1];
  if (value.quoted || value.bracketed) return std::nullopt;
  std::string_view number = value.word;
  if (number.starts_with('+')) number.remove_prefix(1);
  double factor = 0;
  const auto [end, error] = std::from_chars(number.data(), number.data() + number.size(), factor);
  if (error != std::errc() || end != number.data() + number.size()) return std::nullopt;
  return factor;
}

bool isLengthUnit(const Element& element) { return isKeyword(element, {"UNIT", "LENGTHUNIT"}); }

// The projected system's own units: those among its own elements (WKT 1,
// or WKT 2 with one unit for all axes) and those of its axes (WKT 2). The
// units nested deeper belong to its geographic system or its parameters.
std::vector<const Element*> ownUnits(const Element& projected) {
  std::vector<const Element*> units;
  for (const Element& element : projected.children) {
    if (isLengthUnit(element)) units.push_back(&element);
    if (!isKeyword(element, {"AXIS"})) continue;
    for (const Element& axisPart : element.children)
      if (isLengthUnit(axisPart)) units.push_back(&axisPart);
  }
  return units;
}

Kind ofProjected(const Element& projected) {
  const std::vector<const Element*> units = ownUnits(projected);
  if (units.empty()) return Kind::Unknown;
  Kind kind = Kind::ProjectedInMetres;
  for (const Element* unit : units) {
    const std::optional<double> factor = factorOf(*unit);
    if (!factor) return Kind::Unknown;
    if (*factor != 1) kind = Kind::ProjectedInOtherUnit;
  }
  return kind;
}

Kind ofSystem(const Element* crs) {
  if (!crs) return Kind::Unknown;
  if (isKeyword(*crs, {"GEOGCS", "GEOGCRS", "GEOGRAPHICCRS", "GEODCRS", "GEODETICCRS"}))
    return Kind::Geographic;
  if (isKeyword(*crs, {"PROJCS", "PROJCRS", "PROJECTEDCRS"})) return ofProjected(*crs);
  if (isKeyword(*crs, {"COMPD_CS", "COMPOUNDCRS"})) return ofSystem(firstBracketed(*crs));
  if (isKeyword(*crs, {"BOUNDCRS"})) {
    const Element* source = child(*crs, "SOURCECRS");
    return ofSystem(source ? firstBracketed(*source) : nullptr);
  }
  return Kind::Unknown;
}

// The ".prj" that the batch's copy takes along with the source: a plain
// file in the source's folder, named as the source up to its last "." (its
// letters exactly), with the extension "prj" in any case. Of two such files
// the copy keeps the one it copies last, in listing order.
std::optional<Text> companionPrj(const Text& sourcePath) {
  const Text base = batch_text::sourceBase(sourcePath);
  const std::size_t slash = base.find_last_of('/');
  const Text folder = base.substr(0, slash + 1);  // empty, or ending in "/"
  const Text name = base.substr(folder.size());
  const std::optional<std::vector<platform::FolderEntry>> entries =
      platform::listFolder(folder.empty() ? Text(".") : folder);
  if (!entries) return std::nullopt;
  std::optional<Text> found;
  for (const platform::FolderEntry& entry : *entries) {
    const bool named = entry.name.size() == name.size() + 4 && entry.name.starts_with(name) &&
                       text::sameIgnoringCase(entry.name.substr(name.size()), ".prj");
    if (named && platform::isPlainFile(folder + entry.name)) found = folder + entry.name;
  }
  return found;
}

}  // namespace

Kind ofWkt(std::string_view wkt) {
  const std::optional<std::vector<Element>> elements = WktReader(wkt).elements();
  return elements && !elements->empty() ? ofSystem(&elements->front()) : Kind::Unknown;
}

Kind ofSource(const Text& sourcePath) {
  const std::optional<Text> prj = companionPrj(sourcePath);
  const std::optional<Text> wkt = prj ? platform::readWholeFile(*prj) : std::nullopt;
  return wkt ? ofWkt(*wkt) : Kind::Unknown;
}

}  // namespace source_crs
