// Must not build: the graph module is free of Qt; its Qt surface is a module of its own.
#include "graph/qt/GraphPicture.h"
