// Includes only what the base library may include.
#include "catalogue/jsonvalue.h"
#include <QString>
