"""Start-up under Wayland, from the exec to the first buffer the compositor
is given for the window, under sway and under mutter."""
