#include "mainwindow/MainFormDisks.h"
