"""The certificate authorities the service accepts for sign-in by
certificate, a service-wide list set through the control interface."""

from .store import ControlError


def ctl_authorities(srv, args):
    authorities = args.get("authorities", [])
    if not isinstance(authorities, list) or not all(isinstance(a, str) for a in authorities):
        raise ControlError("authorities must be a list of texts")
    with srv.store.lock:
        srv.store.service["authorities"] = list(authorities)
        srv.store.save_service()
    return {"authorities": authorities}
