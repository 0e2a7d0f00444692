#pragma once
// The commands of the menu that prepare a conversion and open the help:
// choose the source shapefile, choose the target GPX file, read the help.

#include "tarvik_system.h"

// Source: a file-open dialog; the path goes to MDATEI and LABEL_8.
void FDATEIAUSWAHL(TarvikSystem& system);

// Target: a file-save dialog; the path goes to MAUSDATEI and LABEL_9.
void FAUSGABE(TarvikSystem& system);

// Opens "Tarvik_Hilfe.pdf" of the working folder with the desktop's
// default program, or says that it is missing.
void FHILFE(TarvikSystem& system);
