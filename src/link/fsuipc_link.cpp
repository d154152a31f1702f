/*
 * Holds the link's shared state, which starts zeroed and so reads as closed.
 */
#include "link/fsuipc_link.h"

FsuipcLinkRecord FsuipcLink;
uint32_t OpenCounter = 0;
const uint32_t ClientVersion = 2002;
