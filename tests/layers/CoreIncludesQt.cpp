// Must not build: the core modules (graph, study) are free of Qt; the Qt surface is a module of its own.
#include "graph/qt/GraphPicture.h"
