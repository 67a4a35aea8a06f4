// OMDev: designs consoles.

#include "designer/shell/DesignerStartup.h"

int main(int argc, char** argv)
{
    return designer::RunDesigner(argc, argv);
}
