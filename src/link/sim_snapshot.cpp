/*
 * Holds the one shared snapshot, zero until the workers store values.
 */
#include "link/sim_snapshot.h"

SimSnapshotRecord SimSnapshot;
