// The home starter's start side: join, reveal, start and tutorial popups, the board, and the
// presentations the start step runs by themselves.
#include "events/nightmare/DizivUdedaruveHomeStarter.h"
