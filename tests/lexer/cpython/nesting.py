import asyncio
@decorator(arg=1)
async def main():
    async with lock:
        await asyncio.sleep(0)
    for i in range(10):
        if i % 2:
            continue
        elif i > 5:
              break   # deeper than needed
        else:
            pass
    try:
        pass
    except (ValueError,
            TypeError) as e:
        raise
    finally:
            pass
    while True:
        match = {'case': 1}
        break

        
    return [x for x in (
        1,
    2, 3
        ) if x]
def after(): return 1
