"""The end-to-end support: X servers, waiting, the expected layout, the
scenarios shared by every system, and the Linux driver."""
