// Cut-away of a single-cylinder uniflow two-stroke with four-stroke style
// (wet sump) lubrication: stepped piston, 79.5 mm working bore over a
// 120 mm scavenge-pump bore, 128 mm stroke, about 520 mm tall.  Air from
// the pump under the piston step goes up the transfer pipe to an intake
// valve in the head, worked through a rocker by a cam chain-driven from
// the crankshaft at crank speed; exhaust leaves by a ring of ports near
// the bottom of the stroke.
//
// Units are millimetres, y is up, the crankshaft lies along z.
// Frame 1..24 sets the crank angle (15 degrees a frame, TDC in frame 1)
// and turns the view by the same amount:
//   povray +W1000 +H600 Declare=Frame=7 engine.pov

#version 3.7;
global_settings { assumed_gamma 1.0 max_trace_level 8 }

#include "shapes.inc"     // POV-Ray's own, for Round_Box
#include "dims.inc"
#include "colours.inc"
#include "macros.inc"
#include "casing.inc"
#include "crank.inc"
#include "valvegear.inc"
#include "chain.inc"
#include "view.inc"

object { Casing }
object { RunningGear }
object { ValveGear }
object { Chain }
