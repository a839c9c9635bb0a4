import { invokeCommand } from '../invoke';
import type { MaintenanceMaterialUpsert, MaintenanceProjectUpsert } from '../shapes';

/** Open projects first, newest start first within each group; each with its task and material counts. */
export const listMaintenanceProjects = () => invokeCommand('list_maintenance_projects');
export const upsertMaintenanceProject = (payload: MaintenanceProjectUpsert) =>
  invokeCommand('upsert_maintenance_project', { payload });
/** The project's tasks and materials stay, with no project. */
export const deleteMaintenanceProject = (id: number) => invokeCommand('delete_maintenance_project', { id });

/** By name; every material without a project id, else that project's. */
export const listMaintenanceMaterials = (projectId?: number) =>
  invokeCommand('list_maintenance_materials', { projectId: projectId ?? null });
export const upsertMaintenanceMaterial = (payload: MaintenanceMaterialUpsert) =>
  invokeCommand('upsert_maintenance_material', { payload });
export const deleteMaintenanceMaterial = (id: number) => invokeCommand('delete_maintenance_material', { id });
