#!/bin/sh
# Makes the sample walk examples/wanderweg.shp (with .shx, .dbf and .prj)
# from examples/wanderweg.csv and its column types in wanderweg.csvt:
# 202 3-D points in three segments, ETRS89 / UTM zone 32N (EPSG:25832),
# with the attributes segid and startstop. Needs ogr2ogr (gdal-bin).
set -eu
cd "$(dirname "$0")"
rm -f wanderweg.shp wanderweg.shx wanderweg.dbf wanderweg.prj
ogr2ogr -f "ESRI Shapefile" wanderweg.shp wanderweg.csv \
  -oo X_POSSIBLE_NAMES=x -oo Y_POSSIBLE_NAMES=y -oo Z_POSSIBLE_NAMES=z \
  -oo KEEP_GEOM_COLUMNS=NO -a_srs EPSG:25832 -nlt POINTZ -nln wanderweg
