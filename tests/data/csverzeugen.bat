@echo off
REM Umbegungsvariable PROJ_PATH setzen
SET PROJ_PATH=C:\Program Files\GIS\proj
SET PROJ_LIB=C:\Program Files\GIS\proj
REM Daten aus vorangegangenen Laeufen loeschen
del Tarvik.csv
del inputshape.???
REM Eingabe-Shapefile kopieren
xcopy "D:\Karten\wege.alt.???"  .\inputshape.???
REM CSV-Datei mit ogr2ogr aus Shapefeile erzeugen
ogr2ogr -f "csv" Tarvik.csv  inputshape.shp -dialect sqlite  -sql "select segid, startstop AS startstop, round(ST_X(geometry),0) AS x, round(ST_y(geometry),0) AS y, round(ST_z(geometry),0) AS z, ST_X (ST_Transform (geometry, 4326)) AS longitude, ST_Y (ST_Transform (geometry, 4326)) AS latitude  from inputshape" -skipfailures -lco SEPARATOR=COMMA -lco CREATE_CSVT=NO 
REM pause
