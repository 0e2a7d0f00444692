#include "source_crs.h"

#include <proj.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "conversion_batch.h"
#include "platform/files.h"
#include "platform/folder_listing.h"

namespace source_crs {

namespace {

struct ContextEnd {
  void operator()(PJ_CONTEXT* context) const { proj_context_destroy(context); }
};
struct ObjectEnd {
  void operator()(PJ* object) const { proj_destroy(object); }
};
using Context = std::unique_ptr<PJ_CONTEXT, ContextEnd>;
using Object = std::unique_ptr<PJ, ObjectEnd>;

// A PROJ context that prints nothing, with the database the settings name,
// or PROJ's own where they name no file. Null when the named file cannot be
// used.
Context contextFor(const Text& projDb) {
  Context context(proj_context_create());
  if (!context) return context;
  proj_log_level(context.get(), PJ_LOG_NONE);
  if (platform::isPlainFile(projDb) &&
      !proj_context_set_database_path(context.get(), text::toUtf8(projDb).c_str(), nullptr,
                                      nullptr))
    context.reset();
  return context;
}

// What x and y are given in: a compound system's first part, a bound
// system's source, otherwise the system itself.
Object horizontalPart(PJ_CONTEXT* context, Object crs) {
  if (!crs) return crs;
  switch (proj_get_type(crs.get())) {
    case PJ_TYPE_COMPOUND_CRS:
      return horizontalPart(context, Object(proj_crs_get_sub_crs(context, crs.get(), 0)));
    case PJ_TYPE_BOUND_CRS:
      return horizontalPart(context, Object(proj_get_source_crs(context, crs.get())));
    default:
      return crs;
  }
}

// A projected system by the unit of each of its own axes, never by the
// unit of the geographic system inside it; a factor of 1 is the metre
// whatever the unit's name.
Kind kindOfProjected(PJ_CONTEXT* context, const PJ* crs) {
  const Object axes(proj_crs_get_coordinate_system(context, crs));
  const int count = axes ? proj_cs_get_axis_count(context, axes.get()) : -1;
  if (count < 1) return Kind::Unknown;
  Kind kind = Kind::ProjectedInMetres;
  for (int axis = 0; axis < count; ++axis) {
    double factor = 0;
    if (!proj_cs_get_axis_info(context, axes.get(), axis, nullptr, nullptr, nullptr, &factor,
                               nullptr, nullptr, nullptr))
      return Kind::Unknown;
    if (factor != 1) kind = Kind::ProjectedInOtherUnit;
  }
  return kind;
}

Kind kindOf(PJ_CONTEXT* context, const PJ* crs) {
  switch (proj_get_type(crs)) {
    case PJ_TYPE_GEOGRAPHIC_CRS:
    case PJ_TYPE_GEOGRAPHIC_2D_CRS:
    case PJ_TYPE_GEOGRAPHIC_3D_CRS:
      return Kind::Geographic;
    case PJ_TYPE_PROJECTED_CRS:
      return kindOfProjected(context, crs);
    default:
      return Kind::Unknown;
  }
}

std::array<PJ_COORD, 5> cornersAndCentre(const ShapeExtent& box) {
  return {proj_coord(box.xmin, box.ymin, 0, 0), proj_coord(box.xmin, box.ymax, 0, 0),
          proj_coord(box.xmax, box.ymin, 0, 0), proj_coord(box.xmax, box.ymax, 0, 0),
          proj_coord((box.xmin + box.xmax) / 2, (box.ymin + box.ymax) / 2, 0, 0)};
}

// The map projection alone, from longitude and latitude in radians to
// easting and northing in metres: the last step of PROJ's own definition
// of the system's conversion, with easting first. Its factors come at
// once, where those of the system itself take a transformation built at
// every call, and are wrong for a system given with northing first.
Object projectionOf(PJ_CONTEXT* context, const PJ* crs) {
  const Object eastingFirst(proj_normalize_for_visualization(context, crs));
  const Object conversion(eastingFirst ? proj_crs_get_coordoperation(context, eastingFirst.get())
                                       : nullptr);
  const char* definition =
      conversion ? proj_as_proj_string(context, conversion.get(), PJ_PROJ_5, nullptr) : nullptr;
  if (!definition) return nullptr;
  const std::string_view steps(definition);
  const std::size_t last = steps.rfind("+step ");
  const Text step(last == std::string_view::npos ? steps : steps.substr(last + 6));
  Object projection(proj_create(context, step.c_str()));
  const bool isProjection = projection && proj_angular_input(projection.get(), PJ_FWD) &&
                            !proj_angular_output(projection.get(), PJ_FWD);
  return isProjection ? std::move(projection) : nullptr;
}

// The departure of the point scale from 1 at one place of the source,
// given as easting and northing; nothing where PROJ gives none.
std::optional<double> departureAt(PJ* projection, const PJ_COORD& place) {
  proj_errno_reset(projection);
  const PJ_COORD radians = proj_trans(projection, PJ_INV, place);
  if (proj_errno(projection) != 0 || !std::isfinite(radians.lp.lam) ||
      !std::isfinite(radians.lp.phi))
    return std::nullopt;
  const PJ_FACTORS factors =
      proj_factors(projection, proj_coord(radians.lp.lam, radians.lp.phi, 0, 0));
  const double meridian = factors.meridional_scale;
  const double parallel = factors.parallel_scale;
  if (proj_errno(projection) != 0 || !std::isfinite(meridian) || !std::isfinite(parallel) ||
      meridian <= 0 || parallel <= 0)
    return std::nullopt;
  return std::max(std::abs(meridian - 1), std::abs(parallel - 1));
}

// The largest departure at the extent's corners and centre.
std::optional<double> scaleDeparture(PJ_CONTEXT* context, const PJ* crs,
                                     const ShapeExtent& extent) {
  const Object projection = projectionOf(context, crs);
  if (!projection) return std::nullopt;
  std::optional<double> largest;
  for (const PJ_COORD& place : cornersAndCentre(extent)) {
    const std::optional<double> departure = departureAt(projection.get(), place);
    if (departure && (!largest || *departure > *largest)) largest = departure;
  }
  return largest;
}

// The files beside the source that the batch's copy takes along with it:
// plain files in the source's folder, named as the source up to its last
// "." (its letters exactly), with the extension in any case. Of two such
// files the copy keeps the one it copies last, in listing order.
struct Companions {
  std::optional<Text> prj, shp;
};

Companions companionsOf(const Text& sourcePath) {
  const Text base = batch_text::sourceBase(sourcePath);
  const std::size_t slash = base.find_last_of('/');
  const Text folder = base.substr(0, slash + 1);  // empty, or ending in "/"
  const Text name = base.substr(folder.size());
  const std::optional<std::vector<platform::FolderEntry>> entries =
      platform::listFolder(folder.empty() ? Text(".") : folder);
  Companions found;
  if (!entries) return found;
  for (const platform::FolderEntry& entry : *entries) {
    if (entry.name.size() != name.size() + 4 || !entry.name.starts_with(name)) continue;
    const std::string_view extension = std::string_view(entry.name).substr(name.size());
    std::optional<Text>* const slot = text::sameIgnoringCase(extension, ".prj")   ? &found.prj
                                      : text::sameIgnoringCase(extension, ".shp") ? &found.shp
                                                                                  : nullptr;
    if (slot && platform::isPlainFile(folder + entry.name)) *slot = folder + entry.name;
  }
  return found;
}

}  // namespace

Judgement ofWkt(const Text& wkt, const std::optional<ShapeExtent>& extent, const Text& projDb) {
  const Context context = contextFor(projDb);
  if (!context) return {};
  const char* const options[] = {"STRICT=NO", nullptr};
  const Object crs = horizontalPart(
      context.get(),
      Object(proj_create_from_wkt(context.get(), wkt.c_str(), options, nullptr, nullptr)));
  if (!crs) return {};
  Judgement judgement{kindOf(context.get(), crs.get()), std::nullopt};
  if (judgement.kind == Kind::ProjectedInMetres && extent)
    judgement.scaleDeparture = scaleDeparture(context.get(), crs.get(), *extent);
  return judgement;
}

Judgement ofSource(const Text& sourcePath, const Text& projDb) {
  const Companions beside = companionsOf(sourcePath);
  const std::optional<Text> wkt = beside.prj ? platform::readWholeFile(*beside.prj) : std::nullopt;
  if (!wkt) return {};
  return ofWkt(*wkt, beside.shp ? shapefileExtent(*beside.shp) : std::nullopt, projDb);
}

}  // namespace source_crs
