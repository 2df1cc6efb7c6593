/* The Luksan algorithms of NLopt are under the LGPL; the browser's build of Kestramo leaves
   them out (its calibration uses Nelder-Mead and BOBYQA, under the MIT licence), and this file
   takes the place of their sources: asked for, they say they are not in this build. */
#include "luksan.h"

nlopt_result luksan_plis(int n, nlopt_func f, void *f_data, const double *lb, const double *ub, double *x,
                         double *minf, nlopt_stopping *stop, int mf)
{
    (void) n, (void) f, (void) f_data, (void) lb, (void) ub, (void) x, (void) minf, (void) stop, (void) mf;
    return NLOPT_INVALID_ARGS;
}

nlopt_result luksan_plip(int n, nlopt_func f, void *f_data, const double *lb, const double *ub, double *x,
                         double *minf, nlopt_stopping *stop, int mf, int method)
{
    (void) n, (void) f, (void) f_data, (void) lb, (void) ub, (void) x, (void) minf, (void) stop, (void) mf,
        (void) method;
    return NLOPT_INVALID_ARGS;
}

nlopt_result luksan_pnet(int n, nlopt_func f, void *f_data, const double *lb, const double *ub, double *x,
                         double *minf, nlopt_stopping *stop, int mf, int mos1, int mos2)
{
    (void) n, (void) f, (void) f_data, (void) lb, (void) ub, (void) x, (void) minf, (void) stop, (void) mf,
        (void) mos1, (void) mos2;
    return NLOPT_INVALID_ARGS;
}
