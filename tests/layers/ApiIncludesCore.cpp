// Must not build: a program that links the library's header reaches none of the core's headers
// but the plain values that header shows.
#include "study/Schedule.h"
