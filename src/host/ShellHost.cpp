#include "host/ShellHost.h"
