#include "installer_fixture.h"
