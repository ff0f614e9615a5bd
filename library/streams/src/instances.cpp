// The exported array of sensors, and the reference and replaceable members over the streams.
#include "tessel/streams/instances.h"

QX_ARRAY_DEFINE(I, QX_STRMSENSOR)
template class QX_External<QX_ARRAY_I<QX_STRMSENSOR, QX_STRMSENSOR>>;
template class QX_Virtual<QX_ARRAY_I<QX_STRMSENSOR, QX_STRMSENSOR>>;
template class QX_External<QX_STRMSENSOR>;
template class QX_Virtual<QX_STRMSENSOR>;
template class QX_External<QX_MATERIALSTREAM>;
template class QX_Virtual<QX_MATERIALSTREAM>;
template class QX_External<QX_POLYMERSTREAM>;
template class QX_Virtual<QX_POLYMERSTREAM>;
