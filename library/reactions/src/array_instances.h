// The explicit instantiations every type a model holds in an array needs: the array of kind A (I or
// S), and references and replaceable members to the type and to the array.
#pragma once

#define QX_REACTIONS_ARRAY_INSTANCES(A, T)          \
    template class QX_ARRAY_##A<T, T>;              \
    template class QX_External<T>;                  \
    template class QX_Virtual<T>;                   \
    template class QX_External<QX_ARRAY_##A<T, T>>; \
    template class QX_Virtual<QX_ARRAY_##A<T, T>>;
